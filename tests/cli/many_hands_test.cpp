// Many writers on one program file, many senders to one card and a disk that refuses writes,
// each played with real lumivox-cli and lumivox-sim processes: no page is lost, no sign holds a
// mix of two programs, and no command claims what did not happen.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>
#include <vector>

#include "cli/cli_app.h"
#include "link/send_lock.h"
#include "model/document.h"
#include "model/file_lock.h"
#include "model/program_file.h"
#include "model/text_items.h"

namespace {

const QString kCli = QStringLiteral(LUMIVOX_BIN_DIR "/lumivox-cli");
const QString kSim = QStringLiteral(LUMIVOX_BIN_DIR "/lumivox-sim");

struct Outcome {
  int code = -1;
  QString out;
  QString err;
};

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// Every text page's first line, panel by panel.
QStringList Texts(const QString& path) {
  TZYRPanels doc;
  const TProgramFileResult r = LoadProgramFile(path, doc);
  EXPECT_TRUE(r.ok && !r.damaged) << r.message.toStdString();
  QStringList texts;
  for (const auto& panel : doc.Panels) {
    for (const auto& item : panel->Units.Items) {
      const auto* text = dynamic_cast<const TZYRText*>(item.get());
      texts << (text && !text->Lines.isEmpty() ? text->Lines.first() : QString());
    }
  }
  return texts;
}

class ManyHands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The send locks of this test live in a runtime folder of its own, shared with its children.
    runtime_ = dir_.filePath("runtime");
    ASSERT_TRUE(QDir().mkpath(runtime_));
    QFile::setPermissions(runtime_,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    oldRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime_.toLocal8Bit());
    program_ = dir_.filePath("p.zyr");
  }
  void TearDown() override {
    for (auto& p : started_) {
      if (p->state() != QProcess::NotRunning) {
        p->terminate();
        if (!p->waitForFinished(5000)) p->kill();
        p->waitForFinished(5000);
      }
    }
    if (oldRuntime_.isNull())
      qunsetenv("XDG_RUNTIME_DIR");
    else
      qputenv("XDG_RUNTIME_DIR", oldRuntime_);
  }

  QProcessEnvironment Env(double lockWaitSeconds = -1) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (runtime_.isEmpty())
      env.remove("XDG_RUNTIME_DIR");
    else
      env.insert("XDG_RUNTIME_DIR", runtime_);
    if (!tmp_.isEmpty()) env.insert("TMPDIR", tmp_);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (lockWaitSeconds >= 0) env.insert("LUMIVOX_LOCK_WAIT", QString::number(lockWaitSeconds));
    return env;
  }

  // Starts lumivox-cli (or `program`) without waiting for it.
  QProcess* Start(const QStringList& args, double lockWait = -1, const QString& program = kCli) {
    started_.push_back(std::make_unique<QProcess>());
    QProcess* p = started_.back().get();
    p->setProcessEnvironment(Env(lockWait));
    p->setWorkingDirectory(dir_.path());
    p->start(program, args);
    EXPECT_TRUE(p->waitForStarted(10000)) << program.toStdString();
    return p;
  }

  static Outcome Finish(QProcess* p, int waitMs = 120000) {
    Outcome r;
    if (!p->waitForFinished(waitMs)) {
      p->kill();
      p->waitForFinished();
      return r;
    }
    r.code = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
    r.out = QString::fromUtf8(p->readAllStandardOutput());
    r.err = QString::fromUtf8(p->readAllStandardError());
    return r;
  }

  Outcome Cli(const QStringList& args, double lockWait = -1) {
    return Finish(Start(args, lockWait));
  }

  // lumivox-cli under a shell's file size limit of 0 blocks: every write fails with EFBIG.
  Outcome CliWithoutDiskSpace(const QStringList& args) {
    return Finish(Start(QStringList{"-c", "ulimit -f 0; exec \"$0\" \"$@\"", kCli} + args, -1,
                        QStringLiteral("/bin/sh")));
  }

  // Starts lumivox-sim on a free loopback port with `extra` options; its port.
  quint16 StartSim(const QStringList& extra = {}) {
    sim_ = Start(QStringList{"--port", "0", "--no-udp", "--exit-after", "600"} + extra, -1, kSim);
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    while (!out.contains('\n') && clock.elapsed() < 20000) {
      sim_->waitForReadyRead(200);
      out += sim_->readAllStandardOutput();
    }
    const auto match =
        QRegularExpression(R"(TCP 127\.0\.0\.1:(\d+))").match(QString::fromUtf8(out));
    EXPECT_TRUE(match.hasMatch()) << out.toStdString();
    return quint16(match.captured(1).toUInt());
  }

  // A program of one 64x16 panel on the simulator with these text pages.
  void MakeProgram(const QString& path, const QStringList& texts, quint16 port = 0) {
    ASSERT_EQ(Cli({"new", path, "--width", "64", "--height", "16", "--force"}).code, 0);
    for (const QString& text : texts)
      ASSERT_EQ(Cli({"add-text", path, text}).code, 0) << text.toStdString();
    if (port != 0) {
      ASSERT_EQ(Cli({"set-link", path, "--tcp", QStringLiteral("127.0.0.1:%1").arg(port)}).code, 0);
    }
  }

  // N editors at once, `rounds` times, each adding one text page per round; returns the
  // failures as "editor/round: code err".
  QStringList ParallelEdits(int editors, int rounds) {
    QStringList failures;
    for (int round = 0; round < rounds; ++round) {
      std::vector<QProcess*> batch;
      for (int e = 0; e < editors; ++e) {
        // Waits are long here: the point is that nobody gives up while the others write.
        batch.push_back(
            Start({"add-text", program_, QStringLiteral("E%1R%2").arg(e).arg(round)}, 300));
      }
      for (int e = 0; e < editors; ++e) {
        const Outcome r = Finish(batch[size_t(e)], 600000);
        if (r.code != 0)
          failures << QStringLiteral("%1/%2: %3 %4").arg(e).arg(round).arg(r.code).arg(r.err);
      }
    }
    return failures;
  }

  void ExpectEveryEdit(int editors, int rounds) {
    QStringList expected;
    for (int round = 0; round < rounds; ++round)
      for (int e = 0; e < editors; ++e) expected << QStringLiteral("E%1R%2").arg(e).arg(round);
    QStringList texts = Texts(program_);
    EXPECT_EQ(texts.size(), editors * rounds);
    texts.sort();
    expected.sort();
    EXPECT_EQ(texts, expected);
  }

  // Two sends of different programs at once, `rounds` times; after each the simulator's
  // snapshot must show one program whole. Both sends succeed: the second waits for the first.
  void RacingSends(int rounds) {
    const QString snapshots = dir_.filePath("snap");
    const quint16 port = StartSim({"--snapshot", snapshots});
    const QString a = dir_.filePath("a.zyr");
    const QString b = dir_.filePath("b.zyr");
    MakeProgram(a, {"AA", "A2"}, port);
    MakeProgram(b, {"BBB", "B2", "B3"}, port);
    // The card takes the programs' shape, so its pictures compare with the rendered ones.
    ASSERT_EQ(Cli({"params", a, "--write"}).code, 0);
    ASSERT_EQ(Cli({"zones", a, "--write"}).code, 0);
    // What each program looks like on a sign, made without one.
    const QString renderA = dir_.filePath("render-a");
    const QString renderB = dir_.filePath("render-b");
    ASSERT_EQ(Cli({"render", a, renderA}).code, 0);
    ASSERT_EQ(Cli({"render", b, renderB}).code, 0);
    auto pictures = [](const QString& folder) {
      QList<QImage> images;
      const QJsonObject sign = QJsonDocument::fromJson(ReadAll(folder + "/sign.json")).object();
      for (const QJsonValue& page : sign["pages"].toArray())
        images << QImage(folder + "/" + page.toObject()["file"].toString());
      return images;
    };
    const QList<QImage> wantA = pictures(renderA);
    const QList<QImage> wantB = pictures(renderB);
    ASSERT_EQ(wantA.size(), 2);
    ASSERT_EQ(wantB.size(), 3);
    for (int round = 0; round < rounds; ++round) {
      QProcess* first = Start({"send", round % 2 ? a : b});
      QProcess* second = Start({"send", round % 2 ? b : a});
      const Outcome r1 = Finish(first);
      const Outcome r2 = Finish(second);
      EXPECT_EQ(r1.code, 0) << r1.err.toStdString();
      EXPECT_EQ(r2.code, 0) << r2.err.toStdString();
      // The snapshot follows the last update; it shows A or B whole, never parts of both.
      QList<QImage> shown;
      QElapsedTimer clock;
      clock.start();
      do {
        shown = pictures(snapshots);
        if (shown == wantA || shown == wantB) break;
        QThread::msleep(50);
      } while (clock.elapsed() < 10000);
      EXPECT_TRUE(shown == wantA || shown == wantB)
          << "round " << round << ": the sign shows " << shown.size() << " pages of neither";
    }
  }

  QTemporaryDir dir_;
  QString runtime_;  // empty: no runtime folder set
  QString tmp_;      // the children's temporary folder; empty: the test's own
  QByteArray oldRuntime_;
  QString program_;
  QProcess* sim_ = nullptr;
  std::vector<std::unique_ptr<QProcess>> started_;
};

// --- one writer at a time -----------------------------------------------------------------

TEST_F(ManyHands, ParallelEditorsLoseNoPage) {
  MakeProgram(program_, {});
  EXPECT_EQ(ParallelEdits(8, 2), QStringList());
  ExpectEveryEdit(8, 2);
}

TEST_F(ManyHands, AnEditThatCannotGetTheFileEndsWithExitOneNamingTheHolder) {
  MakeProgram(program_, {"one", "two"});
  const QByteArray before = ReadAll(program_);
  TProgramFileLock held(program_);
  ASSERT_TRUE(held.Acquire(0));
  const QStringList edits[] = {
      {"add-text", program_, "three"},
      {"add-panel", program_, "--width", "64", "--height", "16", "--colour", "R"},
      {"set-link", program_, "--tcp", "127.0.0.1:7"},
      {"set-page", program_, "--page", "1", "stay=5"},
      {"remove", program_, "--page", "1"},
      {"move", program_, "--page", "2", "--up"},
      {"set-zones", program_, "--layout", "1"},
      {"new", program_, "--force"},
  };
  const QString pid = QString::number(QCoreApplication::applicationPid());
  for (const QStringList& args : edits) {
    const Outcome r = Cli(args, 0.3);
    EXPECT_EQ(r.code, kExitController) << args.join(' ').toStdString() << "\n"
                                       << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("is being changed by") && r.err.contains(pid))
        << r.err.toStdString();
    EXPECT_EQ(ReadAll(program_), before) << args.join(' ').toStdString();
  }
  // Reading needs no lock.
  EXPECT_EQ(Cli({"info", program_}, 0.3).code, 0);
  held.Release();
  EXPECT_EQ(Cli({"add-text", program_, "three"}, 0.3).code, 0);
  EXPECT_EQ(Texts(program_), (QStringList{"one", "two", "three"}));
}

TEST_F(ManyHands, ALockLeftByAKilledEditorIsTakenOver) {
  MakeProgram(program_, {"one"});
  // A holder that is gone: a process that has ended, on this host.
  QProcess gone;
  gone.start("/bin/sh", {"-c", "exit 0"});
  ASSERT_TRUE(gone.waitForStarted());
  const qint64 deadPid = gone.processId();
  ASSERT_TRUE(gone.waitForFinished());
  WriteAll(program_ + ".lock", QByteArray::number(deadPid) + "\nlumivox-cli\n" +
                                   QSysInfo::machineHostName().toUtf8() + "\n");
  const Outcome r = Cli({"add-text", program_, "two"}, 0.5);
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(Texts(program_), (QStringList{"one", "two"}));
  EXPECT_FALSE(QFile::exists(program_ + ".lock"));
}

// --- one sender per card ------------------------------------------------------------------

TEST_F(ManyHands, TwoSendsAtOnceLeaveOneProgramWhole) { RacingSends(2); }

TEST_F(ManyHands, ASendThatCannotGetTheCardEndsWithExitOne) {
  const quint16 port = StartSim();
  MakeProgram(program_, {"one"}, port);
  TZYRPanel card;
  card.LinkType = 2;
  card.IPAddr = QStringLiteral("127.0.0.1");
  card.IPPort = port;
  TSendLock held(card);
  ASSERT_TRUE(held.Acquire(0));
  const QString busy = QStringLiteral("another send to 127.0.0.1:%1 is running").arg(port);
  const QStringList sends[] = {{"send", program_},
                               {"send", program_, "--page", "1"},
                               {"delete", program_, "--page", "1"},
                               {"clear", program_}};
  for (const QStringList& args : sends) {
    const Outcome r = Cli(args, 0.3);
    EXPECT_EQ(r.code, kExitController) << args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(busy)) << r.err.toStdString();
  }
  // Another card is not held up.
  const Outcome other =
      Cli({"send", program_, "--tcp", QStringLiteral("127.0.0.1:%1").arg(StartSim())}, 0.3);
  EXPECT_EQ(other.code, 0) << other.err.toStdString();
  held.Release();
  const Outcome r = Cli({"send", program_}, 0.3);
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
}

// Sets environment variables for this process until the end of the scope.
class ScopedEnv {
 public:
  void Set(const char* name, const QString& value) {
    saved_.emplace_back(name, qgetenv(name));
    if (value.isNull())
      qunsetenv(name);
    else
      qputenv(name, QFile::encodeName(value));
  }
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second.isNull())
        qunsetenv(it->first);
      else
        qputenv(it->first, it->second);
    }
  }

 private:
  std::vector<std::pair<const char*, QByteArray>> saved_;
};

// The runtime folder cannot be used (a file in its place, or another user's folder): the sends
// take a private folder under the temporary folder and still take turns on the card.
TEST_F(ManyHands, SendsTakeTurnsWhenTheRuntimeFolderCannotBeUsed) {
  const passwd* nobody = ::getpwnam("nobody");
  struct Case {
    const char* what;
    bool needsRoot;
  };
  for (const Case& c : {Case{"a file", false}, Case{"another user's folder", true}}) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && (::geteuid() != 0 || nobody == nullptr)) continue;
    runtime_ = dir_.filePath(QStringLiteral("unusable-%1").arg(c.needsRoot));
    if (c.needsRoot) {
      ASSERT_TRUE(QDir().mkpath(runtime_));
      ASSERT_EQ(::chown(QFile::encodeName(runtime_).constData(), nobody->pw_uid, nobody->pw_gid),
                0);
    } else {
      WriteAll(runtime_, "not a folder");
    }
    tmp_ = dir_.filePath(QStringLiteral("tmp-%1").arg(c.needsRoot));
    ASSERT_TRUE(QDir().mkpath(tmp_));
    // Two real sends of different programs at once.
    RacingSends(3);
    // And one held here, in the same folder the command finds, turns the command away.
    const quint16 port = StartSim();
    MakeProgram(program_, {"one"}, port);
    ScopedEnv env;
    env.Set("XDG_RUNTIME_DIR", runtime_);
    env.Set("TMPDIR", tmp_);
    TZYRPanel card;
    card.LinkType = 2;
    card.IPAddr = QStringLiteral("127.0.0.1");
    card.IPPort = port;
    TSendLock held(card);
    ASSERT_TRUE(held.Acquire(0)) << held.Refusal().toStdString();
    const Outcome r = Cli({"send", program_}, 0.3);
    EXPECT_EQ(r.code, kExitController) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("another send to 127.0.0.1:%1 is running").arg(port)))
        << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(tmp_ + QStringLiteral("/runtime-%1/lumivox").arg(::geteuid())).isDir());
    // The unusable folder was left as it was.
    if (c.needsRoot) {
      EXPECT_EQ(QFileInfo(runtime_).ownerId(), nobody->pw_uid);
      EXPECT_TRUE(QDir(runtime_).isEmpty());
    } else {
      EXPECT_EQ(ReadAll(runtime_), "not a folder");
    }
  }
}

// Without a runtime folder the lock folder is $TMPDIR/runtime-UID. Another user may have made
// that name first: a link to root's file or folder, or a folder of their own. The send is
// refused, nothing is sent, and nothing the name leads to is changed.
TEST_F(ManyHands, ALockFolderPlantedByAnotherUserIsNeitherFollowedNorChanged) {
  const passwd* nobody = ::getpwnam("nobody");
  if (::geteuid() != 0 || nobody == nullptr)
    GTEST_SKIP() << "planting a name as another user needs root and a user 'nobody'";
  const QString frames = dir_.filePath("frames.hex");
  const quint16 port = StartSim({"--log", frames});
  MakeProgram(program_, {"one"}, port);
  tmp_ = dir_.filePath("tmp");
  ASSERT_TRUE(QDir().mkpath(tmp_));
  runtime_.clear();
  const QString victimFile = dir_.filePath("root-file");
  WriteAll(victimFile, "root's own\n");
  ASSERT_EQ(::chmod(QFile::encodeName(victimFile).constData(), 0644), 0);
  const QString victimDir = dir_.filePath("root-folder");
  ASSERT_TRUE(QDir().mkpath(victimDir));
  ASSERT_EQ(::chmod(QFile::encodeName(victimDir).constData(), 0755), 0);
  const QString planted = tmp_ + QStringLiteral("/runtime-%1").arg(::geteuid());
  const QByteArray plantedName = QFile::encodeName(planted);
  struct Case {
    const char* what;
    QString target;  // empty: a folder of nobody's own, open to all
  };
  const Case cases[] = {{"a link to root's file", victimFile},
                        {"a link to root's folder", victimDir},
                        {"nobody's own folder", QString()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(planted).removeRecursively();
    QFile::remove(planted);
    if (c.target.isEmpty()) {
      ASSERT_EQ(::mkdir(plantedName.constData(), 0777), 0);
      ASSERT_EQ(::chmod(plantedName.constData(), 0777), 0);
    } else {
      ASSERT_EQ(::symlink(QFile::encodeName(c.target).constData(), plantedName.constData()), 0);
    }
    ASSERT_EQ(::lchown(plantedName.constData(), nobody->pw_uid, nobody->pw_gid), 0);

    const Outcome r = Cli({"send", program_}, 0.3);
    EXPECT_EQ(r.code, kExitController) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("nothing was sent")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(planted)) << r.err.toStdString();

    struct stat st {};
    ASSERT_EQ(::lstat(plantedName.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, nobody->pw_uid);
    if (c.target.isEmpty()) {
      EXPECT_EQ(st.st_mode & 07777, 0777u);
      EXPECT_TRUE(QDir(planted).isEmpty());
    } else {
      EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
    EXPECT_EQ(QFileInfo(victimFile).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    EXPECT_EQ(ReadAll(victimFile), "root's own\n");
    ASSERT_EQ(::stat(QFile::encodeName(victimDir).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    EXPECT_TRUE(QDir(victimDir).isEmpty());
  }
  EXPECT_EQ(ReadAll(frames), QByteArray()) << "frames reached the card";
}

// --- locks that name nobody -----------------------------------------------------------------

// What a crash or a stray hand leaves as "NAME.lock" holds no writer: the edit takes it over at
// once (an empty one just made, after a short grace), where it used to wait and fail for ever.
TEST_F(ManyHands, ALockFileThatNamesNobodyIsTakenOver) {
  MakeProgram(program_, {"one"});
  const QString lock = program_ + ".lock";
  const QByteArray lockName = QFile::encodeName(lock);
  auto makeOld = [&] {
    const time_t minuteAgo = ::time(nullptr) - 60;
    const utimbuf times{minuteAgo, minuteAgo};
    ASSERT_EQ(::utime(lockName.constData(), &times), 0);
  };
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"an empty file a crash left",
       [&] {
         WriteAll(lock, {});
         makeOld();
       }},
      {"an empty file just made", [&] { WriteAll(lock, {}); }},
      {"garbage",
       [&] {
         WriteAll(lock, "\x01\x02 not a lock\n\n");
         makeOld();
       }},
      {"an empty folder", [&] { ASSERT_TRUE(QDir().mkdir(lock)); }},
      {"a symbolic link", [&] { ASSERT_TRUE(QFile::link(dir_.filePath("nowhere"), lock)); }},
  };
  QStringList expected{"one"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    QElapsedTimer clock;
    clock.start();
    const Outcome r = Cli({"add-text", program_, c.what}, 10);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_LT(clock.elapsed(), 8000);
    expected << c.what;
    EXPECT_EQ(Texts(program_), expected);
    struct stat st {};
    EXPECT_NE(::lstat(lockName.constData(), &st), 0) << "the lock stayed";
  }
}

TEST_F(ManyHands, ALockThatIsHeldOrInTheWayIsNamedWithHowToClearIt) {
  MakeProgram(program_, {"one"});
  const QByteArray before = ReadAll(program_);
  const QString lock = program_ + ".lock";
  // A folder with a file in it is not ours to delete: refused at once, and named.
  ASSERT_TRUE(QDir().mkdir(lock));
  WriteAll(lock + "/keep.txt", "mine\n");
  QElapsedTimer clock;
  clock.start();
  Outcome r = Cli({"add-text", program_, "two"}, 10);
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_EQ(r.code, kExitController);
  EXPECT_TRUE(r.err.contains(lock) && r.err.contains("remove it")) << r.err.toStdString();
  EXPECT_EQ(ReadAll(lock + "/keep.txt"), "mine\n");
  EXPECT_EQ(ReadAll(program_), before);
  ASSERT_TRUE(QDir(lock).removeRecursively());
  // A live holder: the message names it and the lock file.
  TProgramFileLock held(program_);
  ASSERT_TRUE(held.Acquire(0));
  r = Cli({"add-text", program_, "two"}, 0.5);
  EXPECT_EQ(r.code, kExitController);
  EXPECT_TRUE(r.err.contains("is being changed by") &&
              r.err.contains(QString::number(QCoreApplication::applicationPid())))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("remove the lock file " + lock)) << r.err.toStdString();
  EXPECT_EQ(ReadAll(program_), before);
}

// --- the file format's limits -------------------------------------------------------------

// Builds and saves a program of `panels` panels with `pages` empty text pages each.
void SaveGenerated(const QString& path, const std::vector<int>& pagesPerPanel) {
  TZYRPanels doc;
  // Straight into the lists: NewPanel's address search, UniquePanelName and AddItem's
  // page-number search each look at everything there is, which is quadratic at these sizes.
  for (int pages : pagesPerPanel) {
    doc.Panels.push_back(std::make_unique<TZYRPanel>());
    TZYRPanel* panel = doc.Panels.back().get();
    panel->CardAddr = uint16_t(doc.Count() % 65534 + 1);
    panel->Name = QStringLiteral("PANEL%1").arg(doc.Count());
    for (int i = 0; i < pages; ++i) panel->Units.Items.push_back(CreateItem(Kinds::Text));
  }
  const TProgramFileResult r = SaveProgramFile(path, doc);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
}

TEST_F(ManyHands, NothingIsSavedThatCannotBeLoadedBack) {
  const QString fullProgram = dir_.filePath("full-program.zyr");
  SaveGenerated(fullProgram, {4095, 4095, 4095, 4095, 4});  // 16384 pages
  const QString fullPanel = dir_.filePath("full-panel.zyr");
  SaveGenerated(fullPanel, {4095, 0});
  MakeProgram(program_, {"one"});
  const QString manyLines = dir_.filePath("lines.txt");
  WriteAll(manyLines, QByteArray(70000, '\n'));
  const QString hugeInput = dir_.filePath("huge.txt");
  WriteAll(hugeInput, QByteArray(8 * 1024 * 1024, '\n'));
  const QString longName(70000, QLatin1Char('N'));

  struct Case {
    QStringList args;
    QString file;
    const char* limit;  // what the message names
  };
  const Case cases[] = {
      {{"add-text", fullProgram, "more", "--panel", "5"}, fullProgram, "16384 pages"},
      {{"add-text", fullPanel, "more"}, fullPanel, "4095 pages"},
      {{"add-panel", program_, "--name", longName, "--width", "64", "--height", "16", "--colour",
        "R"},
       program_,
       "at most 65535"},
      {{"add-text", program_, "--from", manyLines}, program_, "at most 65535 lines"},
      {{"add-text", program_, "--from", hugeInput}, program_, "more text than a text page holds"},
  };
  for (const Case& c : cases) {
    const QByteArray before = ReadAll(c.file);
    const Outcome r = Cli(c.args);
    const std::string what = c.args.mid(0, 2).join(' ').toStdString();
    EXPECT_EQ(r.code, kExitUsage) << what << "\n" << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(c.limit)) << what << "\n" << r.err.left(300).toStdString();
    EXPECT_EQ(ReadAll(c.file), before) << what;
    TZYRPanels check;
    EXPECT_TRUE(LoadProgramFile(c.file, check).ok);
  }
  // The panel with room still takes a page, and the file still loads.
  EXPECT_EQ(Cli({"add-text", fullPanel, "more", "--panel", "2"}).code, 0);
  EXPECT_EQ(Cli({"info", fullPanel}).code, 0);
}

// --- pictures on a failing disk -----------------------------------------------------------

TEST_F(ManyHands, RenderWritesOnlyWhatItOwnsAndKeepsOldPicturesWhenTheDiskFails) {
  MakeProgram(program_, {"one", "two", "three"});
  const QString out = dir_.filePath("out");
  ASSERT_TRUE(QDir().mkpath(out));
  // Files of someone else in the folder, named like pictures.
  WriteAll(out + "/page-77.png", "not ours");
  WriteAll(dir_.filePath("page-77.png"), "not ours either");
  ASSERT_EQ(Cli({"render", program_, out}).code, 0);
  EXPECT_TRUE(QFile::exists(out + "/page-03.png"));

  // Under a size limit nothing can be written: exit 1 with the system's reason, and every
  // earlier picture is still what it was.
  QMap<QString, QByteArray> before;
  for (const QString& name : QDir(out).entryList(QDir::Files))
    before[name] = ReadAll(out + "/" + name);
  ASSERT_EQ(Cli({"remove", program_, "--page", "3"}).code, 0);
  Outcome r = CliWithoutDiskSpace({"render", program_, out});
  EXPECT_EQ(r.code, kExitController) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("File too large")) << r.err.toStdString();
  for (auto it = before.begin(); it != before.end(); ++it)
    EXPECT_EQ(ReadAll(out + "/" + it.key()), it.value()) << it.key().toStdString();

  // With room again, the picture of the removed page goes, as its sign.json listed it; the
  // stranger's file stays.
  r = Cli({"render", program_, out});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(out + "/page-03.png"));
  EXPECT_TRUE(QFile::exists(out + "/page-02.png"));
  EXPECT_EQ(ReadAll(out + "/page-77.png"), "not ours");

  // An empty folder name is bad usage, and the current folder is not touched.
  r = Cli({"render", program_, ""});
  EXPECT_EQ(r.code, kExitUsage) << r.err.toStdString();
  EXPECT_EQ(ReadAll(dir_.filePath("page-77.png")), "not ours either");
  EXPECT_FALSE(QFile::exists(dir_.filePath("sign.json")));
}

TEST_F(ManyHands, SimulatorSnapshotsOnAFailingDiskAreReportedAndKeepTheOldFiles) {
  const QString snapshots = dir_.filePath("snap");
  ASSERT_TRUE(QDir().mkpath(snapshots));
  WriteAll(snapshots + "/sign.json", "{\"pages\":[]}");
  WriteAll(snapshots + "/page-01.png", "earlier picture");
  QProcess* sim = Start({"-c", "ulimit -f 0; exec \"$0\" \"$@\"", kSim, "--port", "0", "--no-udp",
                         "--snapshot", snapshots, "--exit-after", "30"},
                        -1, QStringLiteral("/bin/sh"));
  const Outcome r = Finish(sim, 30000);
  EXPECT_EQ(r.code, 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("File too large")) << r.err.toStdString();
  EXPECT_EQ(ReadAll(snapshots + "/sign.json"), "{\"pages\":[]}");
  EXPECT_EQ(ReadAll(snapshots + "/page-01.png"), "earlier picture");
  // No folder name at all is bad usage.
  const Outcome empty = Finish(
      Start({"--port", "0", "--no-udp", "--snapshot", "", "--exit-after", "5"}, -1, kSim), 30000);
  EXPECT_EQ(empty.code, 2) << empty.err.toStdString();
}

TEST_F(ManyHands, RenderIntoAReadOnlyFolderIsAFailedWrite) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
  MakeProgram(program_, {"one"});
  const QString out = dir_.filePath("ro");
  ASSERT_TRUE(QDir().mkpath(out));
  QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  const Outcome r = Cli({"render", program_, out});
  QFile::setPermissions(out,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(r.code, kExitController) << r.err.toStdString();
}

// --- exit codes and messages --------------------------------------------------------------

TEST_F(ManyHands, ListingsThatCannotBeWrittenFailAndOddLinksAreBadUsage) {
  MakeProgram(program_, {"one"});
  for (const QStringList& args : {QStringList{"info", program_}, QStringList{"pages", program_}}) {
    started_.push_back(std::make_unique<QProcess>());
    QProcess* full = started_.back().get();
    full->setProcessEnvironment(Env());
    full->setStandardOutputFile("/dev/full");
    full->start(kCli, args);
    const Outcome r = Finish(full);
    EXPECT_EQ(r.code, kExitController) << args.first().toStdString();
    EXPECT_TRUE(r.err.contains("cannot write the standard output")) << r.err.toStdString();
  }
  const QByteArray before = ReadAll(program_);
  const Outcome r = Cli({"set-link", program_, "--tcp", "127.0.0.1:5:6"});
  EXPECT_EQ(r.code, kExitUsage) << r.err.toStdString();
  EXPECT_EQ(ReadAll(program_), before);
  // Under a size limit the process is not killed by the signal: it reports and exits 1.
  const Outcome limited = CliWithoutDiskSpace({"add-text", program_, "two"});
  EXPECT_EQ(limited.code, kExitController) << limited.err.toStdString();
  EXPECT_TRUE(limited.err.contains("File too large")) << limited.err.toStdString();
  EXPECT_EQ(ReadAll(program_), before);
}

TEST_F(ManyHands, OnlyARealRefusalIsCalledOne) {
  MakeProgram(program_, {"one"});
  struct Case {
    QStringList simOptions;
    bool refused;
  };
  // The parameter write is the controller's second request (after the version).
  const Case cases[] = {{{"--refuse-params"}, true},
                        {{"--corrupt-reply", "2"}, false},
                        {{"--drop-reply", "2"}, false}};
  for (const Case& c : cases) {
    const quint16 port = StartSim(c.simOptions);
    const Outcome r =
        Cli({"params", program_, "--write", "--tcp", QStringLiteral("127.0.0.1:%1").arg(port)});
    EXPECT_EQ(r.code, kExitController) << c.simOptions.join(' ').toStdString();
    EXPECT_EQ(r.err.contains("the controller refused the parameters"), c.refused)
        << r.err.toStdString();
    if (!c.refused) {
      EXPECT_TRUE(r.err.contains("missing or damaged")) << r.err.toStdString();
    }
  }
}

// --- stress runs --------------------------------------------------------------------------

class ManyHandsSlow : public ManyHands {};

TEST_F(ManyHandsSlow, EightEditorsFiftyRoundsLoseNoPage) {
  MakeProgram(program_, {});
  EXPECT_EQ(ParallelEdits(8, 50), QStringList());
  ExpectEveryEdit(8, 50);
}

TEST_F(ManyHandsSlow, TwentyFiveRoundsOfTwoSendsNeverMixTheSign) { RacingSends(25); }

TEST_F(ManyHandsSlow, APanelPastTheLastOneIsRefused) {
  const QString path = dir_.filePath("panels.zyr");
  SaveGenerated(path, std::vector<int>(65535, 0));
  const QByteArray before = ReadAll(path);
  const Outcome r = Cli({"add-panel", path, "--width", "64", "--height", "16", "--colour", "R"});
  EXPECT_EQ(r.code, kExitUsage) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("65535 panels")) << r.err.toStdString();
  EXPECT_FALSE(r.out.contains("panel 65536"));
  EXPECT_EQ(ReadAll(path), before);
}

}  // namespace
