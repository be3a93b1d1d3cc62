#include "integrations/SlackManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <semaphore>

#include "base/SerialQueue.h"
#include "base/TaskScope.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeHttpSession.h"
#include "fakes/FakeSecretBackend.h"
#include "fakes/TestStorage.h"
#include "storage/DeploymentConfiguration.h"
#include "storage/SecureTokenStore.h"

namespace vemo {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

const QString authTest = u"/api/auth.test"_s;
const QString usersList = u"/api/users.list"_s;
const QString conversationsList = u"/api/conversations.list"_s;

class SlackManagerTest : public testing::Test {
 protected:
  SlackManagerTest() { startAnew(); }

  /// Another start of the program, on the same disk and keyring.
  void startAnew() {
    tokens =
        std::make_unique<SecureTokenStore>(std::vector<SecretBackend*>{&secrets}, storage.debugLog);
    makeSlack();
  }

  void makeSlack() {
    slack = std::make_unique<SlackManager>(
        SlackManager::Neighbours{.tokens = *tokens,
                                 .settings = storage.settings,
                                 .debugLog = storage.debugLog,
                                 .session = http,
                                 .configuration = configuration,
                                 .reader = SlackManager::Reader{reader, mainThread}});
  }

  StartedTask beginConnect(const QString& token) {
    result.reset();
    auto task = scope.start([this, token](std::stop_token stop) {
      return keep(&result, slack->connect(token, std::move(stop)));
    });
    mainThread.drain();
    return task;
  }

  bool connect(const QString& token) {
    beginConnect(token);
    EXPECT_TRUE(result.has_value());
    return result.value_or(false);
  }

  void answerAll() {
    http.answer(authTest, 200, R"({"ok":true,"team":"Ours"})");
    http.answer(usersList, 200, R"({"ok":true,"members":[{"id":"U1","name":"maria"}]})");
    http.answer(conversationsList, 200, R"({"ok":true,"channels":[{"id":"C1","name":"general"}]})");
  }

  static Task<> keep(std::optional<bool>* result, Task<bool> connecting) {
    *result = co_await std::move(connecting);
  }

  FakeMainThread mainThread;
  FakeClock clock{mainThread};
  TestStorage storage{clock};
  FakeSecretBackend secrets;
  FakeHttpSession http{mainThread, clock};
  SerialQueue reader{"slack reader"};
  const DeploymentConfiguration configuration = DeploymentConfiguration::builtIn();
  std::unique_ptr<SecureTokenStore> tokens;
  std::unique_ptr<SlackManager> slack;
  std::optional<bool> result;
  TaskScope scope{mainThread};
};

TEST_F(SlackManagerTest, StartsDisconnectedAndEmpty) {
  EXPECT_FALSE(slack->isConnected());
  EXPECT_EQ(slack->workspaceName(), u""_s);
  EXPECT_THAT(slack->users(), IsEmpty());
  EXPECT_THAT(slack->channels(), IsEmpty());
  EXPECT_FALSE(slack->isSyncing());
  EXPECT_EQ(slack->lastSyncError(), std::nullopt);
  EXPECT_THAT(http.requests(), IsEmpty());
}

TEST_F(SlackManagerTest, ConnectingKeepsTheTrimmedTokenAndReadsTheDirectory) {
  answerAll();
  EXPECT_TRUE(connect(u"\n xoxp-1 "_s));
  EXPECT_EQ(tokens->read(u"slackApiToken"_s), u"xoxp-1"_s);
  EXPECT_TRUE(slack->isConnected());
  EXPECT_EQ(slack->workspaceName(), u"Ours"_s);
  EXPECT_THAT(slack->users(), SizeIs(1));
  EXPECT_THAT(slack->channels(), SizeIs(1));
  EXPECT_EQ(slack->resolveUserMention(u"maria"_s), u"@maria"_s);
  EXPECT_EQ(slack->resolveChannelMention(u"general"_s), u"#general"_s);
  EXPECT_EQ(slack->lastSyncError(), std::nullopt);
}

TEST_F(SlackManagerTest, ATokenThatTheKeyringGivesLaterConnectsLater) {
  answerAll();
  ASSERT_TRUE(connect(u"xoxp-1"_s));
  tokens =
      std::make_unique<SecureTokenStore>(std::vector<SecretBackend*>{&secrets}, storage.debugLog);
  tokens->expect(u"slackApiToken"_s);
  secrets.calls.clear();
  makeSlack();
  EXPECT_THAT(secrets.calls, IsEmpty()) << "the start waits for no keyring";
  EXPECT_FALSE(slack->isConnected());
  EXPECT_THAT(slack->users(), SizeIs(1));
  int changes = 0;
  const auto observation = slack->changed.observe([&] { ++changes; });
  tokens->refresh(u"slackApiToken"_s, {&secrets});
  slack->tokenArrived();
  EXPECT_TRUE(slack->isConnected());
  EXPECT_EQ(changes, 1);
}

TEST_F(SlackManagerTest, TheThreeRequestsAreTheseInThisOrder) {
  answerAll();
  connect(u"xoxp-1"_s);
  ASSERT_THAT(http.requests(), SizeIs(3));
  EXPECT_EQ(http.requests()[0].url, QUrl(u"https://slack.com/api/auth.test"_s));
  EXPECT_EQ(http.requests()[1].url.toEncoded(), "https://slack.com/api/users.list?limit=500");
  EXPECT_EQ(http.requests()[2].url.toEncoded(),
            "https://slack.com/api/conversations.list?types=public_channel,private_channel"
            "&limit=500");
  for (const auto& request : http.requests()) {
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.body, "");
    EXPECT_EQ(request.timeout, 60s);
    EXPECT_THAT(request.headers, ElementsAre(std::pair("Authorization"_ba, "Bearer xoxp-1"_ba)));
  }
}

TEST_F(SlackManagerTest, ABlankTokenChangesNothing) {
  secrets.add(u"brelmox.Vemo"_s, u"slackApiToken"_s, "old");
  startAnew();
  int changes = 0;
  const auto observation = slack->changed.observe([&] { ++changes; });
  EXPECT_FALSE(connect(u" \n\t "_s));
  EXPECT_EQ(tokens->read(u"slackApiToken"_s), u"old"_s);
  EXPECT_EQ(slack->lastSyncError(), std::nullopt);
  EXPECT_EQ(changes, 0);
}

TEST_F(SlackManagerTest, ATokenThatTheStoreRefusesStartsNoSync) {
  secrets.failEverythingWith(SecretError::Failed);
  EXPECT_FALSE(connect(u"xoxp-1"_s));
  EXPECT_EQ(slack->lastSyncError(), u"Couldn't save the Slack token to the Keychain"_s);
  EXPECT_FALSE(slack->isSyncing());
  EXPECT_THAT(http.requests(), IsEmpty());
}

TEST_F(SlackManagerTest, AFailedAuthTestEndsTheSyncBeforeUsersListIsTried) {
  http.fail(authTest, UrlError::CannotFindHost, {}, u"A server can't be found."_s);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(connect(u"xoxp-1"_s));
  EXPECT_THAT(testing::internal::GetCapturedStdout(),
              HasSubstr("[Vemo Slack] Sync error: A server can't be found.\n"));
  EXPECT_THAT(http.requests(), SizeIs(1));
  EXPECT_EQ(slack->lastSyncError(), u"A server can't be found."_s);
  EXPECT_FALSE(slack->isConnected());
  EXPECT_FALSE(slack->isSyncing());
}

TEST_F(SlackManagerTest, WhatCameBeforeATransportFailureStaysApplied) {
  http.answer(authTest, 200, R"({"team":"Ours"})");
  http.answer(usersList, 200, R"({"members":[{"id":"U1","name":"maria"}]})");
  http.fail(conversationsList, UrlError::NetworkConnectionLost);
  EXPECT_FALSE(connect(u"xoxp-1"_s));
  EXPECT_EQ(slack->workspaceName(), u"Ours"_s);
  EXPECT_THAT(slack->users(), SizeIs(1));
  EXPECT_FALSE(slack->isConnected());
  EXPECT_TRUE(storage.settings.contains(keys::slackCachedUsers));
  EXPECT_FALSE(storage.settings.contains(keys::slackCachedChannels));
}

TEST_F(SlackManagerTest, AFailureLeavesAConnectedDirectoryConnected) {
  answerAll();
  connect(u"xoxp-1"_s);
  http.fail(authTest, UrlError::NotConnectedToInternet);
  EXPECT_FALSE(connect(u"xoxp-2"_s));
  EXPECT_TRUE(slack->isConnected());
  EXPECT_THAT(slack->users(), SizeIs(1));
  answerAll();
  EXPECT_TRUE(connect(u"xoxp-2"_s));
  EXPECT_EQ(slack->lastSyncError(), std::nullopt);
}

TEST_F(SlackManagerTest, ARejectedTokenReportsSuccessWithNobodyAndOverwritesTheCache) {
  answerAll();
  connect(u"xoxp-1"_s);
  for (const auto& path : {authTest, usersList, conversationsList})
    http.answer(path, 401, R"({"ok":false,"error":"invalid_auth"})");
  testing::internal::CaptureStdout();
  EXPECT_TRUE(connect(u"xoxp-wrong"_s));
  EXPECT_THAT(testing::internal::GetCapturedStdout(),
              HasSubstr("[Vemo Slack] 🚀 Synced Slack: 0 members, 0 channels\n"));
  EXPECT_TRUE(slack->isConnected());
  EXPECT_THAT(slack->users(), IsEmpty());
  EXPECT_THAT(slack->channels(), IsEmpty());
  EXPECT_EQ(slack->workspaceName(), u"Ours"_s) << "without a team name the old one stays";
  EXPECT_EQ(storage.settings.get(keys::slackCachedUsers), "[]"_ba);
  EXPECT_EQ(storage.settings.get(keys::slackCachedChannels), "[]"_ba);
}

TEST_F(SlackManagerTest, ASyncWaitsSixtySecondsForAnAnswerAndNoLonger) {
  http.neverAnswer(authTest);
  beginConnect(u"xoxp-1"_s);
  clock.advance(59'999ms);
  EXPECT_TRUE(slack->isSyncing());
  EXPECT_FALSE(result.has_value());
  clock.advance(1ms);
  mainThread.drain();
  EXPECT_EQ(result, false);
  EXPECT_FALSE(slack->isSyncing());
}

TEST_F(SlackManagerTest, LookupsSeeTheOldDirectoryUntilEachListIsReplaced) {
  answerAll();
  connect(u"xoxp-1"_s);
  http.answer(authTest, 200, R"({"team":"Theirs"})", 1s);
  http.answer(usersList, 200, R"({"members":[{"id":"U2","name":"tom"}]})", 1s);
  http.answer(conversationsList, 200, R"({"channels":[{"id":"C2","name":"random"}]})", 1s);
  beginConnect(u"xoxp-2"_s);
  EXPECT_TRUE(slack->isSyncing());
  EXPECT_EQ(slack->resolveUserMention(u"maria"_s), u"@maria"_s);
  clock.advance(1500ms);
  EXPECT_EQ(slack->workspaceName(), u"Theirs"_s);
  EXPECT_EQ(slack->resolveUserMention(u"maria"_s), u"@maria"_s);
  clock.advance(1s);
  EXPECT_EQ(slack->resolveUserMention(u"maria"_s), std::nullopt);
  EXPECT_EQ(slack->resolveUserMention(u"tom"_s), u"@tom"_s);
  EXPECT_EQ(slack->resolveChannelMention(u"general"_s), u"#general"_s);
  clock.advance(1s);
  EXPECT_EQ(slack->resolveChannelMention(u"general"_s), std::nullopt);
  EXPECT_EQ(slack->resolveChannelMention(u"random"_s), u"#random"_s);
  EXPECT_EQ(result, true);
}

/// As long as `size` by white space alone.
QByteArray padded(const QByteArray& answer, qsizetype size) {
  return answer + QByteArray(size - answer.size(), ' ');
}

TEST_F(SlackManagerTest, AnAnswerFarLongerThanAPageIsReadOnAnotherThread) {
  constexpr qsizetype longest = 1024 * 1024;
  const QByteArray members = R"({"members":[{"id":"U1","name":"maria"}]})";
  const QByteArray channels = R"({"channels":[{"id":"C1","name":"general"}]})";
  http.answer(authTest, 200, R"({"team":"Ours"})");
  http.answer(usersList, 200, padded(members, longest));
  http.answer(conversationsList, 200, padded(channels, longest + 1));
  std::binary_semaphore readerIsFree(0);
  reader.post([&readerIsFree] { readerIsFree.acquire(); });
  beginConnect(u"xoxp-1"_s);
  EXPECT_THAT(slack->users(), SizeIs(1)) << "an answer of a mebibyte is read at once";
  EXPECT_THAT(slack->channels(), IsEmpty());
  EXPECT_TRUE(slack->isSyncing());
  EXPECT_EQ(slack->resolveUserMention(u"maria"_s), u"@maria"_s);

  readerIsFree.release();
  reader.waitUntilIdle();
  mainThread.drain();
  EXPECT_EQ(result, true);
  EXPECT_EQ(slack->resolveChannelMention(u"general"_s), u"#general"_s);
}

TEST_F(SlackManagerTest, AManagerThatGoesAwayWhileALongAnswerIsReadIsNotMissed) {
  http.answer(authTest, 200, R"({"team":"Ours"})");
  http.answer(usersList, 200, padded(R"({"members":[]})", 2 * 1024 * 1024));
  std::binary_semaphore readerIsFree(0);
  reader.post([&readerIsFree] { readerIsFree.acquire(); });
  {
    TaskScope shortLived(mainThread);
    shortLived.start([this](std::stop_token stop) {
      return keep(&result, slack->connect(u"xoxp-1"_s, std::move(stop)));
    });
    mainThread.drain();
  }
  slack.reset();
  readerIsFree.release();
  reader.waitUntilIdle();
  mainThread.drain();
  EXPECT_EQ(result, std::nullopt);
}

TEST_F(SlackManagerTest, TwoSyncsMayRunAtOnce) {
  for (int i = 0; i < 2; ++i) answerAll();
  std::optional<bool> first;
  std::optional<bool> second;
  scope.start([&](std::stop_token stop) { return keep(&first, slack->connect(u"a"_s, stop)); });
  scope.start([&](std::stop_token stop) { return keep(&second, slack->connect(u"b"_s, stop)); });
  mainThread.drain();
  EXPECT_EQ(first, true);
  EXPECT_EQ(second, true);
  EXPECT_THAT(http.requests(), SizeIs(6));
}

TEST_F(SlackManagerTest, CancellingEndsTheSyncAsAFailure) {
  http.neverAnswer(authTest);
  const auto task = beginConnect(u"xoxp-1"_s);
  task.cancel();
  mainThread.drain();
  EXPECT_EQ(result, false);
  EXPECT_FALSE(slack->isSyncing());
}

TEST_F(SlackManagerTest, TheNextStartShowsWhatTheLastSyncHasLearnt) {
  answerAll();
  connect(u"xoxp-1"_s);
  startAnew();
  EXPECT_TRUE(slack->isConnected());
  EXPECT_EQ(slack->workspaceName(), u"Ours"_s);
  EXPECT_EQ(slack->resolveUserMention(u"maria"_s), u"@maria"_s);
  EXPECT_EQ(slack->resolveChannelMention(u"general"_s), u"#general"_s);
}

TEST_F(SlackManagerTest, ACachedDirectoryWithoutTokenShowsDisconnectedAndIsStillUsed) {
  answerAll();
  connect(u"xoxp-1"_s);
  tokens->remove(u"slackApiToken"_s);
  startAnew();
  EXPECT_FALSE(slack->isConnected());
  EXPECT_THAT(slack->users(), SizeIs(1));
  EXPECT_EQ(slack->resolveUserMention(u"maria"_s), u"@maria"_s);
}

TEST_F(SlackManagerTest, ATokenWithNothingCachedShowsDisconnected) {
  secrets.add(u"brelmox.Vemo"_s, u"slackApiToken"_s, "xoxp-1");
  storage.settings.set(keys::slackCachedUsers, "[]"_ba);
  startAnew();
  EXPECT_FALSE(slack->isConnected());
  storage.settings.set(keys::slackCachedWorkspace, u"Ours"_s);
  startAnew();
  EXPECT_TRUE(slack->isConnected());
}

TEST_F(SlackManagerTest, AnUnreadableCacheLeavesThatListEmpty) {
  answerAll();
  connect(u"xoxp-1"_s);
  storage.settings.set(keys::slackCachedUsers, "[{\"id\":"_ba);
  startAnew();
  EXPECT_TRUE(slack->isConnected());
  EXPECT_THAT(slack->users(), IsEmpty());
  EXPECT_THAT(slack->channels(), SizeIs(1));
}

TEST_F(SlackManagerTest, ALegacyTokenMovesIntoTheStore) {
  storage.settings.set(keys::slackApiToken, u"legacy"_s);
  startAnew();
  EXPECT_EQ(tokens->read(u"slackApiToken"_s), u"legacy"_s);
  EXPECT_FALSE(storage.settings.contains(keys::slackApiToken));
  EXPECT_TRUE(storage.hasLogged(u"slack: migrated legacy UserDefaults token into the Keychain"_s));
}

TEST_F(SlackManagerTest, ALegacyTokenIsDroppedWhenTheStoreHoldsOne) {
  secrets.add(u"brelmox.Vemo"_s, u"slackApiToken"_s, "newer");
  storage.settings.set(keys::slackApiToken, u"legacy"_s);
  startAnew();
  EXPECT_EQ(tokens->read(u"slackApiToken"_s), u"newer"_s);
  EXPECT_FALSE(storage.settings.contains(keys::slackApiToken));
  EXPECT_TRUE(storage.hasLogged(u"slack: dropped legacy token — Keychain already holds one"_s));
}

TEST_F(SlackManagerTest, ALegacyTokenThatTheStoreRefusesIsKeptForTheNextStart) {
  storage.settings.set(keys::slackApiToken, u"legacy"_s);
  secrets.addFailure = SecretError::Failed;
  startAnew();
  EXPECT_EQ(storage.settings.get(keys::slackApiToken), u"legacy"_s);
  EXPECT_TRUE(
      storage.hasLogged(u"slack: keychain write FAILED — keeping legacy token for retry"_s));
  secrets.addFailure.reset();
  startAnew();
  EXPECT_EQ(tokens->read(u"slackApiToken"_s), u"legacy"_s);
}

TEST_F(SlackManagerTest, AnEmptyLegacyTokenIsLeftAlone) {
  storage.settings.set(keys::slackApiToken, u""_s);
  startAnew();
  EXPECT_TRUE(storage.settings.contains(keys::slackApiToken));
  EXPECT_THAT(storage.logMessages(), IsEmpty());
}

TEST_F(SlackManagerTest, DisconnectingForgetsEverythingButTheLastError) {
  answerAll();
  connect(u"xoxp-1"_s);
  http.fail(authTest, UrlError::TimedOut, {}, u"Too slow."_s);
  connect(u"xoxp-1"_s);
  storage.settings.set(keys::slackApiToken, u"legacy"_s);
  slack->disconnect();
  EXPECT_FALSE(slack->isConnected());
  EXPECT_EQ(slack->workspaceName(), u""_s);
  EXPECT_THAT(slack->users(), IsEmpty());
  EXPECT_THAT(slack->channels(), IsEmpty());
  EXPECT_EQ(slack->resolveUserMention(u"maria"_s), std::nullopt);
  EXPECT_EQ(slack->lastSyncError(), u"Too slow."_s);
  EXPECT_THAT(secrets.items, IsEmpty());
  EXPECT_FALSE(storage.settings.contains(keys::slackApiToken));
  EXPECT_FALSE(storage.settings.contains(keys::slackCachedUsers));
  EXPECT_FALSE(storage.settings.contains(keys::slackCachedChannels));
  EXPECT_FALSE(storage.settings.contains(keys::slackCachedWorkspace));
}

TEST_F(SlackManagerTest, ObserversHearOfASyncsBeginningAndEnd) {
  answerAll();
  std::vector<bool> syncing;
  const auto observation = slack->changed.observe([&] { syncing.push_back(slack->isSyncing()); });
  connect(u"xoxp-1"_s);
  ASSERT_GE(syncing.size(), 2U);
  EXPECT_TRUE(syncing.front());
  EXPECT_FALSE(syncing.back());
}

TEST_F(SlackManagerTest, NoTokenReachesTheLogOrTheSettings) {
  testing::internal::CaptureStdout();
  storage.settings.set(keys::slackApiToken, u"xoxp-legacy-secret"_s);
  startAnew();
  answerAll();
  connect(u"xoxp-other-secret"_s);
  EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::Not(HasSubstr("secret")));
  EXPECT_FALSE(storage.logMessages().join(u'\n').contains(u"secret"_s));
  EXPECT_FALSE(storage.settings.contains(keys::slackApiToken));
}

}  // namespace
}  // namespace vemo
