#include "speech/OpenAiEngine.h"

#include <gmock/gmock.h>

#include <future>

#include "support/Eventually.h"
#include "support/LocalServer.h"
#include "support/TemporaryFolder.h"
#include "support/WavFile.h"

namespace vemo::service {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using Behaviour = LocalServer::Behaviour;
using namespace std::chrono_literals;

class OpenAiEngineTest : public testing::Test {
 protected:
  static Recording recording(std::size_t samples = 2) {
    return *Recording::fromWav(wavOf(std::vector<std::int16_t>(samples, 5)));
  }
  std::expected<std::string, EngineError> transcribe(const std::string& address,
                                                     std::string language = "en",
                                                     std::stop_token stop = {}) {
    m_settings.address = address;
    OpenAiEngine engine(m_settings);
    const auto loaded = engine.load();
    EXPECT_TRUE(loaded) << loaded.error();
    return engine.transcribe(recording(), {.language = std::move(language)}, std::move(stop));
  }
  std::string failureFor(const std::string& answer, Behaviour behaviour = Behaviour::Answer) {
    const LocalServer server(answer, behaviour);
    const auto result = transcribe("http://127.0.0.1:" + server.port());
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error().kind, EngineError::Kind::Failed);
    return result ? *result : result.error().message;
  }
  /// A fresh self-signed certificate for the name.
  LocalServer::Certificate certificateFor(const std::string& name) {
    const auto chain = (m_folder.path() / (name + ".pem")).string();
    const auto key = (m_folder.path() / (name + ".key")).string();
    const auto command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 "
        "-nodes -days 2 -subj /CN=" +
        name + " -addext subjectAltName=" + (name == "127.0.0.1" ? "IP:" : "DNS:") + name +
        " -keyout " + key + " -out " + chain + " 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return {.chainFile = chain, .keyFile = key};
  }

  TemporaryFolder m_folder;
  OpenAiSettings m_settings{.timeout = 60s};
  const std::string m_good = LocalServer::json(200, R"({"text":"Hello, world."})");
};

TEST_F(OpenAiEngineTest, TheServersTextComesBackAsItIs) {
  const LocalServer server(m_good);
  EXPECT_EQ(transcribe("http://127.0.0.1:" + server.port()).value(), "Hello, world.");
}

TEST_F(OpenAiEngineTest, TheFormHoldsFileModelLanguageAndTheKeyIsSent) {
  m_settings.model = "big-model";
  m_settings.keyFile = m_folder.write("key", "sk-private\n");
  const LocalServer server(m_good);
  ASSERT_TRUE(transcribe("http://127.0.0.1:" + server.port() + "/prefix", "en-IN"));
  const auto request = server.received();
  EXPECT_THAT(request, HasSubstr("POST /prefix/v1/audio/transcriptions HTTP/1.1\r\n"));
  EXPECT_THAT(request, HasSubstr("Host: 127.0.0.1:" + server.port() + "\r\n"));
  EXPECT_THAT(request, HasSubstr("Authorization: Bearer sk-private\r\n"));
  EXPECT_THAT(request, HasSubstr("name=\"model\"\r\n\r\nbig-model\r\n"));
  EXPECT_THAT(request, HasSubstr("name=\"language\"\r\n\r\nen\r\n"));
  EXPECT_THAT(request, HasSubstr("Content-Type: audio/wav\r\n\r\n" +
                                 std::string(recording().wav()) + "\r\n--vemo-"));
  EXPECT_TRUE(request.ends_with("--\r\n"));
}

TEST_F(OpenAiEngineTest, ALanguageThatIsNoCodeIsLeftToTheServer) {
  for (const auto* language : {"multi", "", "e", "EN\r\nX: y", "x\"y"}) {
    const LocalServer server(m_good);
    ASSERT_TRUE(transcribe("http://127.0.0.1:" + server.port(), language));
    EXPECT_THAT(server.received(), Not(HasSubstr("name=\"language\""))) << language;
  }
}

TEST_F(OpenAiEngineTest, FailuresOfTheServerHaveClearSentences) {
  EXPECT_THAT(failureFor(LocalServer::json(401, "{}")), HasSubstr("key"));
  EXPECT_THAT(failureFor(LocalServer::json(403, "{}")), HasSubstr("key"));
  EXPECT_THAT(failureFor(LocalServer::json(404, "{}")), HasSubstr("model or address"));
  EXPECT_THAT(failureFor(LocalServer::json(413, "{}")), HasSubstr("too long"));
  EXPECT_THAT(failureFor(LocalServer::json(429, "{}")), HasSubstr("busy"));
  EXPECT_EQ(failureFor(LocalServer::json(418, "{}")),
            "The speech server refused the recording (HTTP 418).");
  EXPECT_EQ(failureFor(LocalServer::json(302, "{}")),
            "The speech server refused the recording (HTTP 302).");
  EXPECT_EQ(failureFor(LocalServer::json(500, "{}")), "The speech server failed (HTTP 500).");
}

TEST_F(OpenAiEngineTest, TheServersOwnWordsAreNotPassedOn) {
  EXPECT_THAT(failureFor(LocalServer::json(401, R"({"error":"bad key sk-private"})")),
              Not(HasSubstr("sk-private")));
}

TEST_F(OpenAiEngineTest, AnswersThatMakeNoSenseAreFailures) {
  for (const auto* body : {"", "<html>", "[]", "{}", R"({"text":7})", R"({"text":"cut)"})
    EXPECT_THAT(failureFor(LocalServer::json(200, body)), HasSubstr("could not be understood"));
  EXPECT_THAT(failureFor("this is not HTTP\r\n\r\n"), HasSubstr("failed"));
  EXPECT_THAT(failureFor("", Behaviour::CloseAtOnce), HasSubstr("failed"));
}

TEST_F(OpenAiEngineTest, AnAnswerOfTheLimitIsReadAndALongerOneIsNot) {
  const std::size_t limit = 4 * 1024 * 1024;
  const std::string wrapping = R"({"text":""})";
  const auto text = std::string(limit - wrapping.size(), 'x');
  const LocalServer server(LocalServer::json(200, R"({"text":")" + text + "\"}"));
  EXPECT_EQ(transcribe("http://127.0.0.1:" + server.port()).value().size(), text.size());
  EXPECT_THAT(failureFor(LocalServer::json(200, R"({"text":")" + text + "x\"}")),
              HasSubstr("too long"));
}

TEST_F(OpenAiEngineTest, ARefusalBeforeTheRecordingIsTakenIsStillRead) {
  const LocalServer server(LocalServer::json(413, "{}"), Behaviour::AnswerAtOnce);
  m_settings.address = "http://127.0.0.1:" + server.port();
  OpenAiEngine engine(m_settings);
  ASSERT_TRUE(engine.load());
  const auto result = engine.transcribe(recording(8 * 1024 * 1024), {}, {});
  ASSERT_FALSE(result);
  EXPECT_THAT(result.error().message, HasSubstr("too long"));
}

TEST_F(OpenAiEngineTest, AServerThatIsNotRunningOrNotKnownIsToldSo) {
  std::string port;
  {
    port = LocalServer("").port();
  }
  EXPECT_THAT(transcribe("http://127.0.0.1:" + port).error().message, HasSubstr("not running"));
  EXPECT_FALSE(transcribe("http://nowhere.invalid"));
}

TEST_F(OpenAiEngineTest, AServerThatSaysNothingIsATimeOut) {
  m_settings.timeout = 100ms;
  const LocalServer server("", Behaviour::Silence);
  const auto result = transcribe("http://127.0.0.1:" + server.port());
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, EngineError::Kind::TimedOut);
}

TEST_F(OpenAiEngineTest, AStopEndsTheWaitAtOnce) {
  const LocalServer server("", Behaviour::Silence);
  std::stop_source stop;
  auto result = std::async(std::launch::async, [&] {
    return transcribe("http://127.0.0.1:" + server.port(), "en", stop.get_token());
  });
  ASSERT_TRUE(eventually([&] { return !server.received().empty(); }));
  stop.request_stop();
  EXPECT_EQ(result.get().error().kind, EngineError::Kind::Cancelled);
}

TEST_F(OpenAiEngineTest, ATrustedCertificateIsAccepted) {
  const auto certificate = certificateFor("localhost");
  const LocalServer server(m_good, Behaviour::Answer, certificate);
  m_settings.certificateAuthorities = certificate.chainFile;
  EXPECT_EQ(transcribe("https://localhost:" + server.port()).value(), "Hello, world.");
}

TEST_F(OpenAiEngineTest, ACertificateOfNobodyOrForAnotherNameIsRefused) {
  const auto certificate = certificateFor("localhost");
  const LocalServer server(m_good, Behaviour::Answer, certificate);
  EXPECT_THAT(transcribe("https://localhost:" + server.port()).error().message,
              HasSubstr("not trusted"));
  m_settings.certificateAuthorities = certificate.chainFile;
  EXPECT_THAT(transcribe("https://127.0.0.1:" + server.port()).error().message,
              HasSubstr("not trusted"));
  EXPECT_EQ(server.received(), "");
}

TEST_F(OpenAiEngineTest, PlainTextWhereTlsIsExpectedIsAFailure) {
  const LocalServer server(m_good, Behaviour::AnswerAtOnce);
  EXPECT_FALSE(transcribe("https://127.0.0.1:" + server.port()));
}

TEST_F(OpenAiEngineTest, SettingsThatCannotWorkAreToldWhenItLoads) {
  const auto loadError = [](OpenAiSettings settings) {
    const auto loaded = OpenAiEngine(std::move(settings)).load();
    return loaded ? "" : loaded.error();
  };
  EXPECT_EQ(loadError({.address = "http://host"}), "");
  EXPECT_NE(loadError({.address = "http://"}), "");
  EXPECT_NE(loadError({.address = "http://host?x=y"}), "");
  EXPECT_NE(loadError({.address = "http://user:secret@host"}), "");
  EXPECT_NE(loadError({.address = "http://host", .keyFile = "/absent"}), "");
  EXPECT_NE(loadError({.address = "http://host", .keyFile = m_folder.write("empty", "\n")}), "");
  EXPECT_NE(loadError({.address = "http://host", .keyFile = m_folder.write("two", "a\r\nb")}), "");
  EXPECT_NE(loadError({.address = "https://host", .certificateAuthorities = "/absent"}), "");
  const auto open = m_folder.write("open", "sk-private");
  std::filesystem::permissions(open, std::filesystem::perms::group_read,
                               std::filesystem::perm_options::add);
  EXPECT_THAT(loadError({.address = "http://host", .keyFile = open}),
              AllOf(HasSubstr("chmod 600"), Not(HasSubstr("sk-private"))));
}

}  // namespace
}  // namespace vemo::service
