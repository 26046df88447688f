// The school's share as the administrator sets it up: the setting read, the password kept
// where only its owner reads it, and the share's letter in the drive table.
#include "platform/os/drives.h"
#include "platform/os/qt_services.h"
#include "platform/os/school_share.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(SchoolShare, TheSettingNamesAShareOrSaysWhatIsWrong) {
    const struct {
        const char* ini;
        const char* root; // empty: refused
        int port;
        char16_t letter;
        const char* name;
        const char* problem;
    } cases[] = {
        {"Address=smb://server/staff/lessons\nAccount=SCHOOL\\t1\n", "smb://server/staff/lessons/",
         0, u'S', "lessons", ""},
        {"# the staff room\nAddress = smb://10.0.0.5:4450/教研室/\nAccount=t1\nLetter=t\n"
         "Name=教研室\nTimeout=30\n",
         "smb://10.0.0.5/教研室/", 4450, u'T', "教研室", ""},
        {"Address=smb://server\nAccount=t1\n", "", 0, 0, "", "smb://服务器/共享/文件夹"},
        {"Address=//server/staff\nAccount=t1\n", "", 0, 0, "", "smb://服务器/共享/文件夹"},
        {"Address=smb://server/staff/../other\nAccount=t1\n", "", 0, 0, "", "smb://"},
        {"Address=smb://t1:secret@server/staff\nAccount=t1\n", "", 0, 0, "", "smb://"},
        {"Address=smb://server/staff\n", "", 0, 0, "", "账户"},
        {"Address=smb://server/staff\nAccount=t1\nLetter=C\n", "", 0, 0, "", "D 到 X"},
        {"Address=smb://server/staff\nAccount=t1\nLetter=Y\n", "", 0, 0, "", "D 到 X"},
        {"Address=smb://server/staff\nAccount=t1\nTimeout=0\n", "", 0, 0, "", "秒数"},
    };
    for (const auto& c : cases) {
        QString problem;
        const auto share = parseSchoolShare(QByteArray(c.ini), QStringLiteral("/pw"), &problem);
        const QString root = QString::fromUtf8(c.root);
        ASSERT_EQ(share.has_value(), !root.isEmpty()) << c.ini << problem.toStdString();
        if (share) {
            EXPECT_EQ(share->root, root) << c.ini;
            EXPECT_EQ(share->port, c.port) << c.ini;
            EXPECT_EQ(share->letter, QChar(c.letter)) << c.ini;
            EXPECT_EQ(share->name, QString::fromUtf8(c.name)) << c.ini;
        } else {
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.problem)))
                << c.ini << problem.toStdString();
        }
    }
}

TEST(SchoolShare, ThePasswordIsReadOnlyFromAFileNoOneElseMayRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS"); // no secret store here
    SchoolShare share;
    share.address = QStringLiteral("smb://server/staff");
    share.passwordFile = dir.filePath(QStringLiteral("school-share.password"));
    const struct {
        QFileDevice::Permissions mode; // none: no file
        bool read;
    } cases[] = {
        {QFileDevice::ReadOwner | QFileDevice::WriteOwner, true},
        {QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup, false},
        {QFileDevice::ReadOwner | QFileDevice::ReadOther, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        QFile::remove(share.passwordFile);
        if (c.mode) {
            QFile file(share.passwordFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("s3cret\r\nnot this\n");
            file.close();
            file.setPermissions(c.mode);
        }
        QString problem;
        const auto password = sharePassword(share, &problem);
        EXPECT_EQ(password, c.read ? std::optional(QStringLiteral("s3cret")) : std::nullopt)
            << int(c.mode);
        EXPECT_EQ(problem.contains(share.passwordFile), !c.read) << problem.toStdString();
    }
}

TEST(SchoolShare, TheSharesLetterFollowsTheLocalDrivesAndNoStickTakesIt) {
    std::map<QString, QChar> kept;
    assignVolumeLetters({QStringLiteral("/media/a"), QStringLiteral("/media/b")}, kept,
                        QLatin1Char('E'));
    EXPECT_EQ(kept.at(QStringLiteral("/media/a")), QLatin1Char('D'));
    EXPECT_EQ(kept.at(QStringLiteral("/media/b")), QLatin1Char('F'));
    // A stick that had the letter before the share was set up gives it up.
    kept = {{QStringLiteral("/media/a"), QLatin1Char('S')}};
    assignVolumeLetters({QStringLiteral("/media/a")}, kept, QLatin1Char('S'));
    EXPECT_EQ(kept.at(QStringLiteral("/media/a")), QLatin1Char('D'));

    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QDir().mkpath(config.filePath(QStringLiteral("k-vorne")));
    QFile ini(config.filePath(QStringLiteral("k-vorne/school-share.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("Address=smb://server/staff/lessons\nAccount=t1\nName=教研室\n");
    ini.close();
    const std::vector<Drive> table = QtDrives().table();
    qputenv("XDG_CONFIG_HOME", home);
    const auto share = std::find_if(table.begin(), table.end(),
                                    [](const Drive& d) { return d.type == DriveType::Remote; });
    ASSERT_NE(share, table.end());
    EXPECT_EQ(share->letter, QLatin1Char('S'));
    EXPECT_EQ(share->folder, QStringLiteral("smb://server/staff/lessons/"));
    EXPECT_EQ(share->name, QStringLiteral("教研室"));
    // After drive C and the sticks, before the user's own folders.
    for (auto d = table.begin(); d != share; ++d)
        EXPECT_FALSE(d->userFolder);
    for (auto d = share + 1; d != table.end(); ++d)
        EXPECT_TRUE(d->userFolder);
}

} // namespace
