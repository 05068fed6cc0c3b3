// What lumivox-cli leaves behind, played with the real program: an SD file is whole or absent,
// a save keeps every name, the owner and the mode of the program file, and a reader that goes
// away is reported as a failed write rather than ending the program by a signal.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "cli/cli_app.h"
#include "cli_run.h"
#include "model/document.h"
#include "model/program_file.h"

extern char** environ;

namespace {

const QString kCli = QStringLiteral(LUMIVOX_BIN_DIR "/lumivox-cli");

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct stat StatOf(const QString& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
  return st;
}

int PagesIn(const QString& path) {
  TZYRPanels doc;
  const TProgramFileResult r = LoadProgramFile(path, doc);
  EXPECT_TRUE(r.ok && !r.damaged) << r.message.toStdString();
  return doc.Count() > 0 ? doc.Get(0)->Units.Count() : -1;
}

// Runs lumivox-cli with its standard output on a pipe nobody reads any more; the exit status
// (-1 for a signal, with the signal in `signal`) and what it wrote on standard error.
struct PipeRun {
  int code = -1;
  int signal = 0;
  QByteArray err;
};

PipeRun RunIntoClosedPipe(const QStringList& args) {
  PipeRun r;
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return r;
  ::close(out[0]);  // the reader is gone before the first byte
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  // The child starts with SIGPIPE at its default, as under a shell.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  std::vector<QByteArray> storage{QFile::encodeName(kCli)};
  for (const QString& a : args) storage.push_back(a.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& a : storage) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(out[1]);
  ::close(err[1]);
  if (spawned != 0) {
    ::close(err[0]);
    return r;
  }
  char buf[4096];
  for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) > 0;) r.err.append(buf, n);
  ::close(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  return r;
}

class FilesAndPipes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    program_ = dir_.filePath("prog.zyr");
    ASSERT_EQ(RunBinary({"new", program_, "--width", "64", "--height", "16"}).code, 0);
    for (int i = 1; i <= 6; ++i)
      ASSERT_EQ(RunBinary({"add-text", program_, QStringLiteral("page %1").arg(i)}).code, 0);
  }

  QTemporaryDir dir_;
  QString program_;
};

TEST_F(FilesAndPipes, AnSdFileIsWrittenWholeOrNotAtAll) {
  // 80 pages: the file has room for 78 after the parameters and zones, so 79 and 80 are out.
  const QString program = dir_.filePath("long.zyr");
  {
    TZYRPanels doc;
    TZYRPanel* panel = doc.NewPanel();
    panel->Name = QStringLiteral("PANEL1");
    for (int i = 0; i < 80; ++i) panel->Units.AddItem(Kinds::Text);
    ASSERT_TRUE(SaveProgramFile(program, doc).ok);
  }
  program_ = program;
  struct Case {
    const char* what;
    QString output;
  };
  const Case cases[] = {{"a new file", dir_.filePath("led.sd")},
                        {"standard output", QStringLiteral("-")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BinaryRun r = RunBinary({"export-sd", program_, c.output});
    EXPECT_EQ(r.code, kExitController) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("save ok")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("nothing was written")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("These pages were not written: 79")) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.size() << " bytes on standard output";
  }
  EXPECT_FALSE(QFile::exists(dir_.filePath("led.sd")));
  // An existing SD file is not replaced by a part of the program either.
  const QString old = dir_.filePath("old.sd");
  {
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(2048, 'x'));
  }
  EXPECT_EQ(RunBinary({"export-sd", program_, old}).code, kExitController);
  EXPECT_EQ(ReadAll(old), QByteArray(2048, 'x'));
}

TEST_F(FilesAndPipes, ASaveKeepsEveryNameTheOwnerAndTheMode) {
  const bool root = ::geteuid() == 0;
  const passwd* nobody = ::getpwnam("nobody");
  struct Case {
    const char* what;
    bool hardLink;
    bool otherOwner;
    mode_t mode;
  };
  const Case cases[] = {
      {"a second hard link", true, false, 0640},
      {"an odd mode", false, false, 0604},
      {"another user's file", false, true, 0664},
      {"another user's file with a second link", true, true, 0660},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.otherOwner && (!root || nobody == nullptr)) continue;  // only root hands files on
    const QString path = dir_.filePath(QStringLiteral("case-%1.zyr").arg(&c - cases));
    ASSERT_TRUE(QFile::copy(program_, path));
    const QString link = path + ".link.zyr";
    const QByteArray name = QFile::encodeName(path);
    if (c.hardLink) {
      ASSERT_EQ(::link(name.constData(), QFile::encodeName(link).constData()), 0);
    }
    if (c.otherOwner) {
      ASSERT_EQ(::chown(name.constData(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    ASSERT_EQ(::chmod(name.constData(), c.mode), 0);
    const struct stat before = StatOf(path);
    const int pages = PagesIn(path);

    for (const QString& target : {path, c.hardLink ? link : path}) {
      const BinaryRun r = RunBinary({"add-text", target, "added"});
      EXPECT_EQ(r.code, 0) << r.err.toStdString();
    }
    const struct stat after = StatOf(path);
    if (c.hardLink) {
      EXPECT_EQ(after.st_ino, before.st_ino) << "the links were split";
    }
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    EXPECT_EQ(PagesIn(path), pages + 2);
    if (c.hardLink) {
      // Both edits went into the one file, whichever name they took.
      EXPECT_EQ(StatOf(link).st_ino, before.st_ino);
      EXPECT_EQ(ReadAll(link), ReadAll(path));
    }
  }
}

TEST_F(FilesAndPipes, AReaderThatGoesAwayIsAFailedWriteNotASignal) {
  const QStringList commands[] = {
      {"pages", "--json", program_},
      {"export-sd", program_, "-"},
      {"info", program_},
  };
  for (const QStringList& args : commands) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const PipeRun r = RunIntoClosedPipe(args);
    EXPECT_EQ(r.signal, 0) << "ended by signal " << r.signal;
    EXPECT_EQ(r.code, kExitController) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith("lumivox-cli: ")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Broken pipe")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("save ok")) << r.err.toStdString();
  }
}

}  // namespace
