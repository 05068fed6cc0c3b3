// The lumivox-cli program itself: exit codes and machine-readable output as a script sees them.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// code stays -1 when the program timed out or did not exit normally, so such a run fails every
// exit-code check.
struct Result {
  int code = -1;
  QByteArray out;
  QByteArray err;
};

Result RunProgram(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(LUMIVOX_BIN_DIR "/lumivox-cli"), args);
  Result r;
  // After 30 s the process is killed and reaped, and the result keeps code -1 with no output.
  if (!p.waitForFinished(30000)) {
    p.kill();
    p.waitForFinished();
    return r;
  }
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

TEST(CliProgram, CreatesDescribesAndReportsErrors) {
  QTemporaryDir dir;
  const QString program = dir.filePath("show.zyr");
  ASSERT_EQ(RunProgram({"new", program, "--width", "96", "--colour", "RGB"}).code, 0);
  ASSERT_EQ(RunProgram({"add-text", program, "Hello"}).code, 0);
  const Result info = RunProgram({"info", "--json", program});
  ASSERT_EQ(info.code, 0) << info.err.toStdString();
  const QJsonObject panel =
      QJsonDocument::fromJson(info.out).object()["panels"].toArray().at(0).toObject();
  EXPECT_EQ(panel["width"].toInt(), 96);
  // The colour given as RGB on the command line comes back as colour mode 3.
  EXPECT_EQ(panel["colourMode"].toInt(), 3);
  EXPECT_EQ(panel["pages"].toArray().at(0).toObject()["kind"].toString(), "text");

  // Exit 2 is bad usage or an unreadable file; exit 1 below is a controller that cannot be
  // reached.
  EXPECT_EQ(RunProgram({}).code, 2);
  EXPECT_EQ(RunProgram({"info", dir.filePath("none.zyr")}).code, 2);
  // Nothing listens on a port of a closed socket: the controller cannot be reached.
  const Result version = RunProgram({"version", "--tcp", "127.0.0.1:1"});
  EXPECT_EQ(version.code, 1);
  EXPECT_TRUE(version.err.contains("Cannot connect control card"));
}

}  // namespace
