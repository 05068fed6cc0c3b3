// The operator's send flows against a loopback TCP responder: which frames go out, which message
// is shown, and whether the link is closed on each path.
#include "link/send_flows.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTemporaryDir>
#include <algorithm>

#include "link/panel_link.h"
#include "link/tcp_link.h"
#include "link_test_helpers.h"
#include "model/bytes.h"
#include "model/picture_items.h"
#include "model/prompts.h"
#include "model/sys_log.h"
#include "model/text_items.h"

namespace {
// Command codes, read from byte 13 of each frame. The send-state frame opens and closes a whole
// send, the first-packet frame starts each page, and the parameter read is the frame AcceptAll
// answers with parameters.
constexpr uint8_t kSendState = 0x19;
constexpr uint8_t kFirstPacket = 0x03;
constexpr uint8_t kGetParams = 0x24;

// A controller that accepts everything and reports a 512 x 64 single-colour panel.
QByteArray AcceptAll(const QByteArray& frame, int) {
  return uint8_t(frame[13]) == kGetParams ? MakeReplyWithParams(QByteArray::fromHex("400801"))
                                          : MakeReply();
}

// Records every shown message, with the caption appended when it is non-empty. Reports are
// recorded through ShowMessage and also add their detail line. Every question is answered yes, so
// no flow stops at a prompt.
class PromptRecorder : public TUserPrompts {
 public:
  void ShowMessage(const QString& text, const QString& caption) override {
    shown << (caption.isEmpty() ? text : text + QStringLiteral(" / caption:") + caption);
  }
  void ShowReport(const QString& text, const QString& detail, const QString& caption) override {
    ShowMessage(text, caption);
    details << detail;
  }
  bool AskYesNo(const QString&, const QString&) override { return true; }
  QStringList shown;
  // The second lines of the reports, in order.
  QStringList details;
};

class SendFlowsTest : public ::testing::Test {
 protected:
  // The log opens first so that the flows can write to it. The panel points at the loopback
  // responder through the fixture's socket, with three read polls.
  void SetUp() override {
    ASSERT_TRUE(SysLogOpen(logDir.path()));
    SetPrompts(&prompts);
    panel.Name = "PANEL1";
    panel.LinkType = 2;
    panel.IPAddr = "127.0.0.1";
    panel.IPPort = responder.Port();
    panel.ReadPolls = 3;
    PanelLink(panel).Socket = &socket;
    responder.SetHandler(AcceptAll);
  }
  void TearDown() override {
    // The global prompts pointer is cleared before the recorder member is destroyed along with the
    // fixture.
    SetPrompts(nullptr);
    CloseLink(panel);
    SysLogClose();
  }
  void Add(uint16_t kind, int pages) {
    auto item = std::make_unique<FakeItem>(kind, pages, 1);
    item->Owner = &panel;
    panel.Units.Items.push_back(std::move(item));
  }
  // The responder keeps every frame since the fixture started, so callers that run several flows
  // cut off the earlier ones (see the erase in the first test).
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const QByteArray& frame : responder.Frames()) codes.push_back(uint8_t(frame[13]));
    return codes;
  }
  bool LinkOpen() const { return TcpIsActive(&socket); }
  // Looks for an exact trimmed line in the current log file.
  bool Logged(const QString& text) const {
    return Trimmed(ReadLogLines(SysLogPath())).contains(text);
  }

  QTemporaryDir logDir;
  PromptRecorder prompts;
  TcpResponder responder;
  QTcpSocket socket;
  TZYRPanel panel;
};

struct FlowCase {
  const char* name;
  std::function<void(TZYRPanel&)> run;
  // Expected command codes from the responder's first frame of the flow onward.
  std::vector<int> codes;      // with a controller that answers everything
  bool linkOpenAfterNoAnswer;  // a connection that opens but gets no reply
  bool logsConnectFalse;
  const char* done;  // the success report's second line, after "PANEL1: "
};

// Every flow begins with 0x35. All but SendZoneLayout then send the parameter read and 0x2A before
// their own frames.
const FlowCase kFlows[] = {
    {"SendCurrentPage",
     [](TZYRPanel& p) { SendCurrentPage(p, 0, false); },
     {0x35, 0x24, 0x2A, 0x03},
     false,
     true,
     "1 page sent"},
    {"DeleteCurrentPage",
     [](TZYRPanel& p) { DeleteCurrentPage(p, 0); },
     {0x35, 0x24, 0x2A, 0x05},
     true,
     true,
     "page deleted"},
    {"SendAllPages",
     [](TZYRPanel& p) { SendAllPages(p); },
     {0x35, 0x24, 0x2A, 0x19, 0x03, 0x19},
     true,
     false,
     "1 page sent"},
    {"ClearAllPages",
     [](TZYRPanel& p) { ClearAllPages(p); },
     {0x35, 0x24, 0x2A, 0x06},
     true,
     false,
     "the card's pages cleared"},
    {"SendZoneLayout",
     [](TZYRPanel& p) { SendZoneLayout(p); },
     {0x35, 0x06, 0x29},
     true,
     false,
     "zone layout sent"},
    {"SetControllerClock",
     [](TZYRPanel& p) { SetControllerClock(p); },
     {0x35, 0x24, 0x2A, 0x21},
     true,
     false,
     "the card's clock set"},
};

TEST_F(SendFlowsTest, AnsweredFlowsSendTheirFramesAndCloseTheLink) {
  Add(Kinds::Text, 1);
  for (const FlowCase& flow : kFlows) {
    SCOPED_TRACE(flow.name);
    // The frame count before the flow marks where this flow's frames start.
    const int before = responder.FrameCount();
    prompts.shown.clear();
    flow.run(panel);
    std::vector<int> codes = Codes();
    codes.erase(codes.begin(), codes.begin() + before);
    EXPECT_EQ(codes, flow.codes);
    EXPECT_EQ(prompts.shown, QStringList{"Send msg success"});
    // Only the first detail is checked; details are cleared after each flow so the next flow's
    // report is first.
    EXPECT_EQ(prompts.details.value(0), QStringLiteral("PANEL1: ") + flow.done);
    prompts.details.clear();
    EXPECT_FALSE(LinkOpen());
  }
}

TEST_F(SendFlowsTest, UnansweredConnectionLeavesTheLinkAsEachFlowDefines) {
  Add(Kinds::Text, 1);
  responder.SetHandler([](const QByteArray&, int) { return QByteArray(); });
  for (const FlowCase& flow : kFlows) {
    SCOPED_TRACE(flow.name);
    // Each flow starts from a closed link and a fresh log, so Logged sees only that flow's lines.
    CloseLink(panel);
    SysLogClose();
    ASSERT_TRUE(SysLogOpen(logDir.path()));
    prompts.shown.clear();
    prompts.details.clear();
    flow.run(panel);
    EXPECT_EQ(prompts.shown, QStringList{"Cannot connect control card"});
    // The second line names the panel, where it was looked for and what happened.
    EXPECT_EQ(prompts.details,
              QStringList{QStringLiteral("PANEL1 at 127.0.0.1:%1: no answer from the controller")
                              .arg(responder.Port())});
    // Only SendCurrentPage closes the link after a connection that gets no reply, and only it and
    // DeleteCurrentPage log the connect failure.
    EXPECT_EQ(LinkOpen(), flow.linkOpenAfterNoAnswer);
    EXPECT_EQ(Logged("Connect Panel False."), flow.logsConnectFalse);
  }
}

TEST_F(SendFlowsTest, SendAllStopsAfterThePageThatCrossesEighty) {
  // The image takes pages 1-79 and the first text item page 80, so the second text item, which
  // would start at 81, is not sent.
  Add(Kinds::Image, 79);
  Add(Kinds::Text, 1);
  Add(Kinds::Text, 1);
  EXPECT_EQ(SendAllPages(panel), TSendAllOutcome::OutOfPages);
  EXPECT_EQ(Codes(), (std::vector<int>{0x35, 0x24, 0x2A, 0x19, 0x03, 0x03, 0x19}));
  const auto frames = responder.Frames();
  // frames[5] is the second page frame, after 0x35, 0x24, 0x2A, the opening send state and the
  // image's page frame.
  EXPECT_EQ(GetU16LE(reinterpret_cast<const uint8_t*>(frames[5].constData()) + 16), 80);
  // The closing send-state frame carries 1 at offset 16.
  EXPECT_EQ(uint8_t(frames.back()[16]), 1);
  EXPECT_EQ(prompts.shown, QStringList{"the palys is over.\nThese pages were not sent: 3 "
                                       "\"TZYRSendMsg\". / caption: "});
  EXPECT_FALSE(LinkOpen());
}

TEST_F(SendFlowsTest, SendAllNamesThePagesThatDidNotFit) {
  Add(Kinds::Image, 74);
  auto* rtf = dynamic_cast<TZYRRtf*>(panel.Units.AddItem(Kinds::Rtf));
  ASSERT_NE(rtf, nullptr);
  for (int i = 0; i < 10; ++i) rtf->AddPage(TEncodedPage{QByteArray(64, '\x01')});
  panel.Units.AddItem(Kinds::Dial);  // takes page 80
  panel.Units.AddItem(Kinds::Text);
  TLeftOutPages leftOut;
  // The image fills pages 1-74, so the rich text starts at 75.
  EXPECT_EQ(SendAllPages(panel, {}, {}, &leftOut), TSendAllOutcome::OutOfPages);
  // Pages 75-79 took half of the rich-text page; the clock went to page 80.
  EXPECT_EQ(leftOut, (TLeftOutPages{{1, 5, 10}, {3, 0, 1}}));
  EXPECT_EQ(prompts.shown,
            QStringList{"the palys is over.\nThese pages were not sent: 2 \"Welcome!\" (only 5 of "
                        "its 10 controller pages), 4 \"Text\". / caption: "});
  const std::vector<int> codes = Codes();
  // One frame for the 74-page stand-in, five pages of the rich text, the clock.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), kFirstPacket), 1 + 5 + 1);
}

TEST_F(SendFlowsTest, ClockDialPageDoesNotStopSendAll) {
  panel.Units.AddItem(Kinds::Text);
  panel.Units.AddItem(Kinds::Dial);
  panel.Units.AddItem(Kinds::Text);
  // The list starts non-empty; a send that fits everything leaves it empty.
  TLeftOutPages leftOut{{0, 0, 1}};
  EXPECT_EQ(SendAllPages(panel, {}, {}, &leftOut), TSendAllOutcome::Sent);
  EXPECT_TRUE(leftOut.empty());
  EXPECT_EQ(Codes(), (std::vector<int>{0x35, 0x24, 0x2A, 0x19, 0x03, 0x03, 0x03, 0x19}));
  EXPECT_EQ(prompts.shown, QStringList{"Send msg success"});
}

TEST_F(SendFlowsTest, InvalidControllerAnswerIsToldAndThePanelKeepsItsValues) {
  Add(Kinds::Text, 1);
  responder.SetHandler([](const QByteArray&, int) { return MakeReply(); });  // a 0 x 0 panel
  const THWParam before = panel.HWParam;
  EXPECT_TRUE(SendCurrentPage(panel, 0, false));
  EXPECT_EQ(panel.HWParam, before);
  ASSERT_EQ(prompts.shown.size(), 1);
  EXPECT_TRUE(prompts.shown[0].startsWith(
      "Send msg success\nThe controller's parameter answer is invalid (0 x 0 pixels"))
      << prompts.shown[0].toStdString();
}

TEST_F(SendFlowsTest, SendAllOfSeventyNinePagesSucceeds) {
  // 78 image pages plus one text page make 79, which fits.
  Add(Kinds::Image, 78);
  Add(Kinds::Text, 1);
  EXPECT_EQ(SendAllPages(panel), TSendAllOutcome::Sent);
  EXPECT_EQ(prompts.shown, QStringList{"Send msg success"});
}

TEST_F(SendFlowsTest, SendAllThatFillsEveryControllerPageSucceeds) {
  Add(Kinds::Image, 79);
  Add(Kinds::Text, 1);  // page 80, the last one
  int held = 0;
  // held reports 80 controller pages, the whole card, and the send still counts as Sent.
  EXPECT_EQ(SendAllPages(panel, {}, {}, nullptr, &held), TSendAllOutcome::Sent);
  EXPECT_EQ(held, 80);
  EXPECT_EQ(prompts.shown, QStringList{"Send msg success"});
  EXPECT_EQ(Codes(), (std::vector<int>{0x35, 0x24, 0x2A, 0x19, 0x03, 0x03, 0x19}));
}

TEST_F(SendFlowsTest, FailedPageEndsTheUpdateBeforeClosing) {
  Add(Kinds::Text, 1);
  Add(Kinds::Text, 1);
  responder.SetHandler([](const QByteArray& frame, int) {
    // Only the first-packet frames go unanswered; the opening and closing send-state frames still
    // get replies.
    return uint8_t(frame[13]) == kFirstPacket ? QByteArray() : MakeReply();
  });
  EXPECT_EQ(SendAllPages(panel), TSendAllOutcome::Failed);
  // Both attempts of the first page, then the end of the update; the second page never goes.
  EXPECT_EQ(Codes(), (std::vector<int>{0x35, 0x24, 0x2A, kSendState, kFirstPacket, kFirstPacket,
                                       kSendState}));
  // The closing send-state frame is still sent after the failure and carries 1 at offset 16.
  EXPECT_EQ(uint8_t(responder.Frames().back()[16]), 1);
  EXPECT_EQ(prompts.shown, QStringList{"Cannot connect control card"});
  EXPECT_FALSE(LinkOpen());
}

TEST_F(SendFlowsTest, ReportsSayWhereAndHowFarTheSendGot) {
  // A card that stops answering at the third of four pages: half of the send reached it.
  for (int i = 0; i < 4; ++i) Add(Kinds::Text, 1);
  int firstPackets = 0;
  responder.SetHandler([&](const QByteArray& frame, int) {
    // The first two first-packet frames are answered. From the third on, no reply comes, which is
    // 2 of 4 pages and gives the 50 % in the report.
    if (uint8_t(frame[13]) == kFirstPacket && ++firstPackets > 2) return QByteArray();
    return AcceptAll(frame, 0);
  });
  EXPECT_EQ(SendAllPages(panel), TSendAllOutcome::Failed);
  EXPECT_EQ(prompts.shown, QStringList{"Cannot connect control card"});
  EXPECT_EQ(prompts.details,
            QStringList{QStringLiteral("PANEL1 at 127.0.0.1:%1: the card stopped answering after "
                                       "50 % of the send")
                            .arg(responder.Port())});

  // Nobody listening at all: the socket's own reason.
  prompts.shown.clear();
  prompts.details.clear();
  // The port comes from a listener that is closed at once, so a connection to it is expected to be
  // refused.
  QTcpServer gone;
  ASSERT_TRUE(gone.listen(QHostAddress::LocalHost));
  const quint16 closed = gone.serverPort();
  gone.close();
  // The link is closed before the port changes, so the next send connects again.
  CloseLink(panel);
  panel.IPPort = closed;
  EXPECT_EQ(SendAllPages(panel), TSendAllOutcome::Failed);
  ASSERT_EQ(prompts.details.size(), 1);
  EXPECT_EQ(prompts.details[0],
            QStringLiteral("PANEL1 at 127.0.0.1:%1: connection refused").arg(closed));
}

TEST_F(SendFlowsTest, EmptyPanelSendsNothing) {
  EXPECT_EQ(SendAllPages(panel), TSendAllOutcome::NothingToSend);
  // With no pages, both single-page flows still return true without sending a frame or showing a
  // prompt.
  EXPECT_TRUE(SendCurrentPage(panel, 0, false));
  EXPECT_TRUE(DeleteCurrentPage(panel, 0));
  EXPECT_TRUE(prompts.shown.isEmpty());
  EXPECT_EQ(responder.FrameCount(), 0);
}
}  // namespace
