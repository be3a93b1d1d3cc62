#include "storage/DeploymentConfiguration.h"

#include "StorageTest.h"

namespace vemo {
namespace {

class DeploymentConfigurationTest : public StorageTest {
 protected:
  const QString file = path(u"vemo.conf"_s);

  auto load(const QByteArray& content) {
    write(file, content);
    return DeploymentConfiguration::load({file});
  }

  /// The error without the name of the file that it begins with.
  QString errorOf(const QByteArray& content) {
    const auto configuration = load(content);
    if (configuration) return u"no error"_s;
    EXPECT_TRUE(configuration.error().startsWith(file + u": "_s));
    EXPECT_FALSE(configuration.error().contains(u'\n'));
    return configuration.error().mid(file.size() + 2);
  }
};

TEST_F(DeploymentConfigurationTest, WithoutAFileTheServiceIsTheOneOnThisMachine) {
  const auto configuration = DeploymentConfiguration::load({path(u"a"_s), path(u"b"_s)});
  ASSERT_TRUE(configuration);
  EXPECT_EQ(configuration->apiBaseURL, QUrl(u"http://127.0.0.1:8750/"_s));
  EXPECT_EQ(configuration->websiteURL.scheme(), u"https"_s);
  EXPECT_EQ(configuration->googleClientId, QString());
}

TEST_F(DeploymentConfigurationTest, WhatTheFileDoesNotNameHasItsBuiltInValue) {
  const auto configuration = load("googleClientId = abc.example\n");
  ASSERT_TRUE(configuration);
  EXPECT_EQ(configuration->googleClientId, u"abc.example"_s);
  EXPECT_EQ(configuration->apiBaseURL, DeploymentConfiguration::builtIn().apiBaseURL);
}

TEST_F(DeploymentConfigurationTest, EveryFieldCanBeSetAmongCommentsAndSections) {
  const auto configuration = load(
      "; where the service is\r\n"
      "apiBaseURL=https://api.example:8443/v1\r\n"
      "# and the rest\n"
      "[pages]\n"
      "  websiteURL = https://www.example/ \n"
      "[google]\n"
      "googleAuthorizationEndpoint=https://a.example/auth\n"
      "googleTokenEndpoint=https://a.example/token\n"
      "googleClientId=one, two; three\n"
      "[empty]\n"
      "[rest]\n"
      "slackApiBaseURL=http://[::1]:9000/api/\n"
      "updateFeedPublicKey=abc=\n");
  ASSERT_TRUE(configuration) << configuration.error().toStdString();
  EXPECT_EQ(configuration->apiBaseURL, QUrl(u"https://api.example:8443/v1"_s));
  EXPECT_EQ(configuration->websiteURL, QUrl(u"https://www.example/"_s));
  EXPECT_EQ(configuration->googleAuthorizationEndpoint, QUrl(u"https://a.example/auth"_s));
  EXPECT_EQ(configuration->googleTokenEndpoint, QUrl(u"https://a.example/token"_s));
  EXPECT_EQ(configuration->googleClientId, u"one, two; three"_s);
  EXPECT_EQ(configuration->slackApiBaseURL, QUrl(u"http://[::1]:9000/api/"_s));
  EXPECT_EQ(configuration->updateFeedPublicKey, u"abc="_s);
}

TEST_F(DeploymentConfigurationTest, TheFirstFileThatExistsCountsAsAWhole) {
  write(path(u"user"_s), "apiBaseURL=https://user.example\n");
  write(path(u"system"_s), "apiBaseURL=https://system.example\ngoogleClientId=system\n");
  const auto configuration =
      DeploymentConfiguration::load({path(u"missing"_s), path(u"user"_s), path(u"system"_s)});
  ASSERT_TRUE(configuration);
  EXPECT_EQ(configuration->apiBaseURL.host(), u"user.example"_s);
  EXPECT_EQ(configuration->googleClientId, QString());
}

TEST_F(DeploymentConfigurationTest, AnAddressThatIsNoneStopsWithFileKeyAndReason) {
  const auto errorFor = [this](const char* value) {
    return errorOf(QByteArray("apiBaseURL=") + value + "\n");
  };
  const QString noHttp = u"apiBaseURL must begin with http:// or https://"_s;
  EXPECT_EQ(errorFor(""), u"apiBaseURL is not a URL"_s);
  EXPECT_EQ(errorFor("https://exa mple/"), u"apiBaseURL is not a URL"_s);
  EXPECT_EQ(errorFor("https://host:99999/"), u"apiBaseURL is not a URL"_s);
  EXPECT_EQ(errorFor("ftp://host/"), noHttp);
  EXPECT_EQ(errorFor("file:///etc/passwd"), noHttp);
  EXPECT_EQ(errorFor("api.example/v1"), noHttp);
  EXPECT_EQ(errorFor("\"https://host/\""), u"apiBaseURL is not a URL"_s);
  EXPECT_EQ(errorFor("http:///path"), u"apiBaseURL names no host"_s);
  EXPECT_EQ(errorFor("https://user:pass@host/"),
            u"apiBaseURL must not hold a user name or password"_s);
  EXPECT_EQ(errorFor("https://host/?a=b"), u"apiBaseURL must not have a query or fragment"_s);
  EXPECT_EQ(errorFor("https://host/#a"), u"apiBaseURL must not have a query or fragment"_s);
  const QString unencrypted = u"apiBaseURL must begin with https:// unless it is on this machine"_s;
  EXPECT_EQ(errorFor("http://api.example/"), unencrypted);
  EXPECT_EQ(errorFor("http://127.0.0.1.example/"), unencrypted);
  EXPECT_EQ(errorFor("http://128.0.0.1/"), unencrypted);
  EXPECT_EQ(errorFor("http://127.9.8.7:80/"), u"no error"_s);
  EXPECT_EQ(errorFor("http://localhost/"), u"no error"_s);
  EXPECT_EQ(errorOf("[section]\nwebsiteURL=nowhere\n"),
            u"websiteURL must begin with http:// or https://"_s);
}

TEST_F(DeploymentConfigurationTest, ANameThatIsNoSettingStops) {
  EXPECT_EQ(errorOf("apiBaseUrl=http://host/\n"), u"apiBaseUrl is not a setting of this file"_s);
}

TEST_F(DeploymentConfigurationTest, ALineThatIsNoSettingStopsWithItsNumber) {
  EXPECT_EQ(errorOf("googleClientId=a\nwhat is this\n"),
            u"line 2: '=' character not found in line"_s);
  EXPECT_TRUE(errorOf("[section\n").startsWith(u"line 1: "_s));
  EXPECT_TRUE(errorOf("googleClientId=a\ngoogleClientId=b\n").startsWith(u"line 2: "_s));
}

TEST_F(DeploymentConfigurationTest, AFileThatIsNoTextOrTooLargeStops) {
  EXPECT_EQ(errorOf("googleClientId=\xff\n"), u"is not UTF-8 text"_s);
  EXPECT_EQ(errorOf(QByteArray(1'000'001, '\n')), u"is too large"_s);
  EXPECT_TRUE(load(QByteArray(1'000'000, '\n')));
}

TEST_F(DeploymentConfigurationTest, AFileThatCanNotBeReadStopsAndDoesNotFallThrough) {
  write(path(u"system"_s), "apiBaseURL=https://system.example\n");
  const auto errorFor = [this](const QString& name) {
    const auto loaded = DeploymentConfiguration::load({path(name), path(u"system"_s)});
    return loaded ? u"no error"_s : loaded.error();
  };
  ASSERT_TRUE(QDir().mkdir(path(u"folder"_s)));
  EXPECT_EQ(errorFor(u"folder"_s), path(u"folder"_s) + u": is not a file"_s);
  ASSERT_EQ(::mkfifo(QFile::encodeName(path(u"pipe"_s)).constData(), 0600), 0);
  EXPECT_EQ(errorFor(u"pipe"_s), path(u"pipe"_s) + u": is not a file"_s);
  ASSERT_TRUE(QFile::link(path(u"nowhere"_s), path(u"link"_s)));
  EXPECT_EQ(errorFor(u"link"_s), path(u"link"_s) + u": is not a file"_s);

  write(path(u"secret"_s), "");
  ASSERT_EQ(::chmod(QFile::encodeName(path(u"secret"_s)).constData(), 0), 0);
  const QString folder = QFileInfo(file).path();
  const ReadOnlyFolder asSomeoneElse(folder);
  EXPECT_EQ(errorFor(u"secret"_s), path(u"secret"_s) + u": can't be read: Permission denied"_s);
}

TEST_F(DeploymentConfigurationTest, APathIsAppendedWhateverSlashesTheBaseEndsWith) {
  auto configuration = DeploymentConfiguration::builtIn();
  for (const QString& base :
       {u"https://api.example/v1"_s, u"https://api.example/v1/"_s, u"https://api.example/v1//"_s}) {
    configuration.apiBaseURL = QUrl(base);
    EXPECT_EQ(configuration.api(u"desktop/dictate"_s),
              QUrl(u"https://api.example/v1/desktop/dictate"_s));
  }
  configuration.apiBaseURL = QUrl(u"http://127.0.0.1:8750"_s);
  EXPECT_EQ(configuration.api(u"desktop/dictate"_s).toString(),
            u"http://127.0.0.1:8750/desktop/dictate"_s);
}

TEST_F(DeploymentConfigurationTest, WhatIsPercentEncodedInBaseOrPathStaysSo) {
  auto configuration = DeploymentConfiguration::builtIn();
  configuration.apiBaseURL = QUrl(u"https://api.example/a%2Fb/"_s);
  EXPECT_EQ(configuration.api(u"c%2Fd?e"_s).toString(QUrl::FullyEncoded),
            u"https://api.example/a%2Fb/c%2Fd%3Fe"_s);
}

}  // namespace
}  // namespace vemo
