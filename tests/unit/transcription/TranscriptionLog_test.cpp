// What TranscriptionClient writes to the log and reports to Telemetry.
#include "TranscriptionFixture.h"

namespace vemo {
namespace {

const QString address = u"https://api.example.org/v1/desktop/dictate"_s;

class TranscriptionLogTest : public TranscriptionFixture {
 protected:
  TranscriptionLogTest() { storage.settings.remove(keys::telemetryInstallId); }

  QStringList log() { return storage.logMessages(); }

  std::vector<std::pair<QString, QJsonObject>> events() const {
    std::vector<std::pair<QString, QJsonObject>> events;
    for (const auto& [event, at] : telemetry.queue()) {
      EXPECT_EQ(event.eventClass(), EventClass::Essential);
      events.emplace_back(event.name(), event.props());
    }
    return events;
  }

  using Events = std::vector<std::pair<QString, QJsonObject>>;
};

TEST_F(TranscriptionLogTest, ADictationSaysWhatIsSentAndWhatCameInCounts) {
  const QByteArray body = successBody(u"Two words 👩‍👩‍👧‍👦"_s);
  session.answer(dictatePath, 200, body, 1234ms);
  startTranscribe();
  clock.advance(1234ms);
  EXPECT_EQ(log(), (QStringList{
                       u"transcribe: sending %1 bytes to %2?mode=transcribe&timestamps=false"
                       "&format_mode=smart&language=en&model=saaras:v4"
                       " | lang=en model=saaras:v4 mode=transcribe app=Mousepad"_s.arg(wav.size())
                           .arg(address),
                       u"transcribe: HTTP 200 in 1234ms, %1 bytes"_s.arg(body.size()),
                       u"transcribe: result 11 chars, 3 words"_s,
                   }));
}

TEST_F(TranscriptionLogTest, RetriesAndTransportErrorsOfADictationAreSaid) {
  session.fail(dictatePath, UrlError::NetworkConnectionLost, 100ms, u"it broke"_s);
  session.answer(dictatePath, 503, {}, 100ms);
  session.answer(dictatePath, 200, "{}", 100ms);
  startTranscribe();
  clock.advance(10s);
  EXPECT_EQ(log().mid(1), (QStringList{
                              u"transcribe: transport error: it broke"_s,
                              u"transcribe: retry 2 of 3"_s,
                              u"transcribe: HTTP 503 in 200ms, 0 bytes"_s,
                              u"transcribe: retry 3 of 3"_s,
                              u"transcribe: HTTP 200 in 2300ms, 2 bytes"_s,
                              u"transcribe: failed to decode JSON response"_s,
                          }));
}

TEST_F(TranscriptionLogTest, ADeafServerIsSaid) {
  session.answerWithoutStatus(dictatePath);
  startTranscribe();
  EXPECT_EQ(log().mid(1), (QStringList{u"transcribe: non-HTTP response received"_s}));
}

TEST_F(TranscriptionLogTest, AChunkNamesItsNumberAndLogsNoResult) {
  session.fail(chunkPath, UrlError::NetworkConnectionLost, {}, u"it broke"_s);
  session.answer(chunkPath, 503);
  session.neverAnswer(chunkPath);
  const QByteArray body = successBody(u"x"_s);
  hedgeSession.answer(chunkPath, 200, body);
  startChunk(4);
  clock.advance(7s);
  EXPECT_EQ(log(), (QStringList{
                       u"transcribeChunk: sending chunk #4 (%1 bytes) to %2/chunk?mode=transcribe"
                       "&timestamps=false&language=en&model=saaras:v4&chunk_index=4"
                       "&session_id=S-1"_s.arg(wav.size())
                           .arg(address),
                       u"transcribeChunk: transport error: it broke"_s,
                       u"transcribeChunk: retry 2 of 3 for chunk #4"_s,
                       u"transcribeChunk #4: HTTP 503 in 0ms, 0 bytes"_s,
                       u"transcribeChunk: retry 3 of 3 for chunk #4"_s,
                       u"transcribeChunk #4: no answer after 5s, sending a second copy"_s,
                       u"transcribeChunk #4: HTTP 200 in 7000ms, %1 bytes"_s.arg(body.size()),
                   }));
}

TEST_F(TranscriptionLogTest, AFinalizeLogsItsResultInCounts) {
  session.fail(finalizePath, UrlError::NetworkConnectionLost, {}, u"it broke"_s);
  session.answer(finalizePath, 500);
  const QByteArray body = successBody(u"One, two."_s);
  session.neverAnswer(finalizePath);
  hedgeSession.answer(finalizePath, 200, body);
  startFinalize(u"one two"_s, 1);
  clock.advance(7s);
  EXPECT_EQ(log(), (QStringList{
                       u"finalizeDictation: transport error: it broke"_s,
                       u"finalizeDictation: retry 2 of 3"_s,
                       u"finalizeDictation: HTTP 500 in 0ms, 0 bytes"_s,
                       u"finalizeDictation: retry 3 of 3"_s,
                       u"finalizeDictation: no answer after 5s, sending a second copy"_s,
                       u"finalizeDictation: HTTP 200 in 7000ms, %1 bytes"_s.arg(body.size()),
                       u"finalizeDictation: result 9 chars, 2 words"_s,
                   }));
}

TEST_F(TranscriptionLogTest, NoWordOfTheUserTheServerOrTheTokenIsLogged) {
  session.answer(dictatePath, 200, successBody(u"plaintiff"_s));
  startTranscribe();
  session.answer(dictatePath, 400, failureBody(u"plaintiff"_s));
  startTranscribe();
  session.answer(dictatePath, 200, R"({"transcription":"plaintiff"})");
  startTranscribe();
  session.answer(finalizePath, 200, successBody(u"plaintiff"_s));
  startFinalize(u"plaintiff"_s, 1);
  const QString lines = log().join(u'\n');
  EXPECT_FALSE(lines.contains(u"plaintiff"_s));
  EXPECT_FALSE(lines.contains(u"t0ken"_s));
}

TEST_F(TranscriptionLogTest, CredentialsInTheConfiguredAddressAreNotLogged) {
  configuration.apiBaseURL = QUrl(u"https://user:hunter2@api.example.org/v1"_s);
  session.answer(dictatePath, 200, successBody(u"x"_s));
  startTranscribe();
  EXPECT_FALSE(log().join(u'\n').contains(u"hunter2"_s));
}

TEST_F(TranscriptionLogTest, EachTransportErrorIsReportedWithTheTimeSinceTheStart) {
  session.fail(dictatePath, UrlError::NetworkConnectionLost, 100ms);
  session.fail(dictatePath, UrlError::TimedOut, 200ms);
  session.answer(dictatePath, 200, successBody(u"x"_s), 100ms);
  startTranscribe();
  clock.advance(1s);
  EXPECT_EQ(
      events(),
      (Events{{u"request_failed"_s,
               {{u"endpoint"_s, u"dictate"_s}, {u"error"_s, u"url_-1005"_s}, {u"ms"_s, 100}}},
              {u"request_failed"_s,
               {{u"endpoint"_s, u"dictate"_s}, {u"error"_s, u"url_-1001"_s}, {u"ms"_s, 300}}}}));
}

TEST_F(TranscriptionLogTest, AFailingStatusIsReportedUnderTheEndpointOfItsOperation) {
  session.answer(chunkPath, 404, {}, 10ms);
  startChunk(0);
  clock.advance(10ms);
  session.answer(finalizePath, 413, {}, 20ms);
  startFinalize(u"x"_s, 1);
  clock.advance(20ms);
  EXPECT_EQ(
      events(),
      (Events{{u"request_failed"_s,
               {{u"endpoint"_s, u"dictate/chunk"_s}, {u"status"_s, 404}, {u"ms"_s, 10}}},
              {u"request_failed"_s,
               {{u"endpoint"_s, u"dictate/finalize"_s}, {u"status"_s, 413}, {u"ms"_s, 20}}}}));
}

TEST_F(TranscriptionLogTest, ASlowSuccessIsReportedAndAQuickOneIsNot) {
  session.answer(dictatePath, 200, successBody(u"x"_s), 4999ms);
  startTranscribe();
  clock.advance(4999ms);
  EXPECT_EQ(events(), Events{});
  session.neverAnswer(dictatePath);
  hedgeSession.answer(dictatePath, 200, successBody(u"x"_s));
  startTranscribe();
  clock.advance(5s);
  EXPECT_EQ(events(),
            (Events{{u"request_slow"_s, {{u"endpoint"_s, u"dictate"_s}, {u"ms"_s, 5000}}}}));
}

TEST_F(TranscriptionLogTest, NeitherA401NorACancellationNorANonHttpAnswerIsReported) {
  session.answer(dictatePath, 401);
  startTranscribe();
  session.neverAnswer(dictatePath);
  startTranscribe();
  cancel();
  session.answerWithoutStatus(dictatePath);
  startTranscribe();
  EXPECT_EQ(events(), Events{});
}

}  // namespace
}  // namespace vemo
