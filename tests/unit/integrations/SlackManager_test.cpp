#include "integrations/SlackManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SlackManagerFixture.h"

namespace vemo {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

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
