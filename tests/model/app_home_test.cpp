// App home folder: test override, LUMIVOX_HOME, the writable executable folder, and an
// installed copy that keeps its files out of its bin/ folder.
#include "model/app_home.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {
class AppHomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = qgetenv("LUMIVOX_HOME");
    hadEnv_ = qEnvironmentVariableIsSet("LUMIVOX_HOME");
    qunsetenv("LUMIVOX_HOME");
  }
  void TearDown() override {
    SetAppHomeDir(QString());
    if (hadEnv_) {
      qputenv("LUMIVOX_HOME", saved_);
    } else {
      qunsetenv("LUMIVOX_HOME");
    }
  }
  QByteArray saved_;
  bool hadEnv_ = false;
};
}  // namespace

TEST_F(AppHomeTest, OverrideThenEnvironmentThenExecutableFolder) {
  QTemporaryDir forTest;
  QTemporaryDir forEnv;
  ASSERT_TRUE(forTest.isValid() && forEnv.isValid());
  qputenv("LUMIVOX_HOME", forEnv.path().toLocal8Bit());
  SetAppHomeDir(forTest.path());
  EXPECT_EQ(AppHomeDir(), forTest.path());
  SetAppHomeDir(QString());
  EXPECT_EQ(QDir(AppHomeDir()), QDir(forEnv.path()));
  qunsetenv("LUMIVOX_HOME");
  // The test binary's folder is a writable build folder: a portable install.
  EXPECT_EQ(AppHomeDir(), QCoreApplication::applicationDirPath());
}

TEST(AppHomeInstalled, InstalledBinFolderIsNotAHome) {
  QTemporaryDir prefix;
  ASSERT_TRUE(prefix.isValid());
  const QDir root(prefix.path());
  ASSERT_TRUE(root.mkpath(QStringLiteral("bin")));
  // A bare bin/ folder (a build tree, an unpacked portable copy) is a home.
  EXPECT_FALSE(IsInstalledProgramDir(root.filePath(QStringLiteral("bin"))));
  ASSERT_TRUE(root.mkpath(QStringLiteral("share/doc/lumivox")));
  EXPECT_TRUE(IsInstalledProgramDir(root.filePath(QStringLiteral("bin"))));
  EXPECT_FALSE(IsInstalledProgramDir(QString()));
  EXPECT_FALSE(IsInstalledProgramDir(QCoreApplication::applicationDirPath()));
}
