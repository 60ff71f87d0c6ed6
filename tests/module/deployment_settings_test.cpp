/*
 * Checks where the role and offline passwords come from and how a missing or unfit one is
 * reported. load() finds the settings file through an environment variable or beside the module,
 * reads it, and lets the password variables override it. It accepts incomplete settings; the error
 * comes later, from the require functions, when a password is actually asked for. Each test writes
 * its own file and must point the file variable to it before calling load().
 */
#include "module/deployment_settings.h"

#include "platform/core/errors.h"
#include "scoped_env.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace erp {
namespace {

using test::ScopedEnv;

class DeploymentSettingsTest : public ::testing::Test {
protected:
    // Writes the file under one fixed name, so a second call in the same test would replace the
    // first content. The file is closed when the function returns, which puts the content on disk
    // before load() reads it.
    QString writeFile(const QByteArray& content)
    {
        const QString path = dir.filePath(QStringLiteral("deploy.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QTemporaryDir dir;
    // Both password variables are unset for each test. One set on the developer's machine would
    // otherwise win over the file and change the results.
    ScopedEnv role{DeploymentSettings::kRolePasswordEnv, std::nullopt};
    ScopedEnv offline{DeploymentSettings::kOfflinePasswordEnv, std::nullopt};
};

TEST_F(DeploymentSettingsTest, ReadsTheFileNamedByTheEnvironment)
{
    // Lines starting with # or ; and empty lines are skipped, blanks around the name and the value
    // are dropped, and the first entry counts, so LATER has no effect.
    const QString path = writeFile("# deployment\n\n RolePassword = ABC123XYZ \n"
                                   "; offline\nOfflinePassword=abc123\nRolePassword=LATER\n");
    ScopedEnv file(DeploymentSettings::kFileEnv, path.toLocal8Bit());

    const DeploymentSettings settings = DeploymentSettings::load();
    EXPECT_EQ(settings.file, path);
    EXPECT_EQ(settings.rolePassword.reveal(), QStringLiteral("ABC123XYZ"));
    EXPECT_EQ(settings.offlinePassword.reveal(), QStringLiteral("abc123"));
}

TEST_F(DeploymentSettingsTest, EnvironmentVariablesWinOverTheFile)
{
    ScopedEnv file(DeploymentSettings::kFileEnv, writeFile("RolePassword=FROMFILE\n").toLocal8Bit());
    // Set after the fixture has cleared the same variable, so for this test it holds FROMENV while
    // the file says FROMFILE.
    ScopedEnv fromEnv(DeploymentSettings::kRolePasswordEnv, QByteArray("FROMENV"));
    EXPECT_EQ(DeploymentSettings::load().rolePassword.reveal(), QStringLiteral("FROMENV"));
}

TEST_F(DeploymentSettingsTest, DefaultFileLiesBesideTheModule)
{
    // With the file variable unset, the path falls back to a fixed file name in the module's
    // folder.
    ScopedEnv file(DeploymentSettings::kFileEnv, std::nullopt);
    EXPECT_EQ(DeploymentSettings::settingsFile(), moduleFolder() + QStringLiteral("/OrdemCompraDireta.ini"));
}

// A missing password is no error while loading; it is raised on request. The message has to help
// the administrator with the setting's name, the variable that can replace it and the file that
// was read, without showing the other password from that file.
TEST_F(DeploymentSettingsTest, MissingRolePasswordNamesTheSettingNotAValue)
{
    const QString path = writeFile("OfflinePassword=abc123secret\n");
    ScopedEnv file(DeploymentSettings::kFileEnv, path.toLocal8Bit());
    const DeploymentSettings settings = DeploymentSettings::load();
    try {
        settings.requireRolePassword();
        FAIL() << "no error for a missing role password";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("RolePassword"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("ERP_ROLE_PASSWORD"))) << e.what();
        EXPECT_TRUE(e.message().contains(path)) << e.what();
        EXPECT_FALSE(e.message().contains(QStringLiteral("abc123secret"))) << e.what();
    }
    // One missing password does not block the other.
    EXPECT_EQ(settings.requireOfflinePassword().reveal(), QStringLiteral("abc123secret"));
}

// A file that does not exist is treated like an empty one: load() succeeds, and the error appears
// when a password is required.
TEST_F(DeploymentSettingsTest, MissingFileLeavesBothEmpty)
{
    ScopedEnv file(DeploymentSettings::kFileEnv, dir.filePath(QStringLiteral("none.ini")).toLocal8Bit());
    const DeploymentSettings settings = DeploymentSettings::load();
    EXPECT_TRUE(settings.rolePassword.isEmpty());
    EXPECT_THROW(settings.requireOfflinePassword(), Error);
}

TEST_F(DeploymentSettingsTest, AFileOthersMayReadIsReported)
{
    const QString path = writeFile("RolePassword=ABC123\n");
    ScopedEnv file(DeploymentSettings::kFileEnv, path.toLocal8Bit());
    // Only the right for others to read differs between the two calls, so it alone decides the
    // flag. Each load() looks at the permissions again.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    EXPECT_TRUE(DeploymentSettings::load().fileReadableByOthers);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_FALSE(DeploymentSettings::load().fileReadableByOthers);
    EXPECT_TRUE(settingsExposedWarning(path).contains(path));
}

// The role password goes into "SET ROLE TAURA_USER IDENTIFIED BY <password>": only a plain
// identifier may, so that no setting can add SQL of its own.
struct RolePasswordCase {
    const char* name;
    const char* value;
    bool accepted;
};

// GoogleTest finds this function by the parameter's type and prints the case name in its messages;
// without it the structure would be shown as raw bytes.
void PrintTo(const RolePasswordCase& c, std::ostream* os) { *os << c.name; }

class RolePasswordTest : public DeploymentSettingsTest, public ::testing::WithParamInterface<RolePasswordCase> {};

TEST_P(RolePasswordTest, OnlyAPlainIdentifierIsAccepted)
{
    // The value passes through the settings file like a real one, so the cases also show that a #
    // or ; inside a value does not start a comment.
    ScopedEnv file(DeploymentSettings::kFileEnv, writeFile(QByteArray("RolePassword=") + GetParam().value + "\n").toLocal8Bit());
    const DeploymentSettings settings = DeploymentSettings::load();
    if (GetParam().accepted) {
        EXPECT_EQ(settings.requireRolePassword().reveal(), QString::fromUtf8(GetParam().value));
        // An accepted value ends the test here; the rest is for refused ones, which must raise an
        // Error.
        return;
    }
    try {
        settings.requireRolePassword();
        FAIL() << "accepted " << GetParam().value;
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("RolePassword"))) << e.what();
        // The message names the setting but must not repeat the refused value, which may be a real
        // password with one wrong character.
        EXPECT_FALSE(e.message().contains(QString::fromUtf8(GetParam().value))) << e.what();
    }
}

// Letters, digits, underscore, dollar and hash pass. An accented letter is refused like blanks,
// quotes and semicolons, so being a letter in Unicode is not enough.
INSTANTIATE_TEST_SUITE_P(
    Values, RolePasswordTest,
    ::testing::Values(RolePasswordCase{"LettersAndDigits", "Papel2025", true},
                      RolePasswordCase{"UnderscoreDollarHash", "TAURA_USER$1#", true},
                      RolePasswordCase{"StatementAfterIt", "papel; DROP TABLE X", false},
                      RolePasswordCase{"Blank", "pa pel", false},
                      RolePasswordCase{"Quote", "pa'pel", false},
                      RolePasswordCase{"DoubleQuote", "\"papel\"", false},
                      RolePasswordCase{"Comment", "papel--x", false},
                      RolePasswordCase{"AccentedLetter", "papelção", false}),
    [](const ::testing::TestParamInfo<RolePasswordCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp
