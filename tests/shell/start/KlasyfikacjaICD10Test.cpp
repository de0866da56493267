// The program folder's ICD-10 file copied over the data folder's: the older file is replaced in one
// rename, never removed first, so a failed copy or a reader in between never finds the file missing.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <sys/inotify.h>
#include <unistd.h>

#include "data/slowniki/ICD10.h"
#include "shell/Globalne.h"
#include "shell/UruchomienieModulu.h"

namespace {

// The names of the data folder that were deleted, and those that something was renamed onto, as the
// kernel reported them.
struct ZdarzeniaFolderu {
    QStringList usuniete;
    QStringList przeniesioneNa;
};

class KlasyfikacjaICD10 : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString staryFolderAplikacji, staryFolderDanych;
    QString zrodlo;
    int inotify = -1;

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        staryFolderAplikacji = FolderAplikacji;
        staryFolderDanych = FolderDanych;
        FolderAplikacji = tmp.filePath(QStringLiteral("app"));
        FolderDanych = tmp.filePath(QStringLiteral("dane")) + u'/';
        ASSERT_TRUE(QDir().mkpath(FolderAplikacji + QStringLiteral("/klasyfikacja")));
        ASSERT_TRUE(QDir().mkpath(FolderDanych));
        zrodlo = FolderAplikacji + QStringLiteral("/klasyfikacja/icd10_2022_02.txt");
        Zapisz(PlikICD10(), "stary");
    }

    void TearDown() override
    {
        if (inotify >= 0)
            close(inotify);
        FolderAplikacji = staryFolderAplikacji;
        FolderDanych = staryFolderDanych;
    }

    static void Zapisz(const QString& plik, const QByteArray& tresc)
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(tresc), tresc.size());
    }

    static QByteArray Czytaj(const QString& plik)
    {
        QFile f(plik);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<brak>");
    }

    void Obserwuj()
    {
        inotify = inotify_init1(IN_NONBLOCK);
        ASSERT_GE(inotify, 0);
        ASSERT_GE(inotify_add_watch(inotify, QFile::encodeName(FolderDanych).constData(), IN_DELETE | IN_MOVED_TO), 0);
    }

    ZdarzeniaFolderu Zdarzenia() const
    {
        ZdarzeniaFolderu z;
        alignas(inotify_event) char bufor[64 * 1024];
        ssize_t n;
        while ((n = read(inotify, bufor, sizeof bufor)) > 0) {
            for (ssize_t i = 0; i < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(bufor + i);
                const QString nazwa = e->len ? QFile::decodeName(e->name) : QString();
                if (e->mask & IN_DELETE)
                    z.usuniete << nazwa;
                if (e->mask & IN_MOVED_TO)
                    z.przeniesioneNa << nazwa;
                i += ssize_t(sizeof(inotify_event)) + e->len;
            }
        }
        return z;
    }
};

}  // namespace

TEST_F(KlasyfikacjaICD10, ZastepujeStaryPlikJednymPrzemianowaniem)
{
    // Large enough to be copied in many blocks.
    QByteArray nowy;
    for (int i = 0; nowy.size() < 1024 * 1024; ++i)
        nowy += QStringLiteral("A%1 Rozpoznanie zażółć %1\r\n").arg(i).toUtf8();
    Zapisz(zrodlo, nowy);
    Obserwuj();

    ASSERT_TRUE(mir::SkopiujICD10ZKlasyfikacji());

    EXPECT_EQ(Czytaj(PlikICD10()), nowy);
    const ZdarzeniaFolderu z = Zdarzenia();
    EXPECT_TRUE(z.usuniete.isEmpty()) << z.usuniete.join(u' ').toStdString();
    EXPECT_EQ(z.przeniesioneNa, QStringList{QStringLiteral("icd10_2022_02.txt")});
    EXPECT_EQ(QDir(FolderDanych).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("icd10_2022_02.txt")});
}

TEST_F(KlasyfikacjaICD10, BezZrodlaStaryPlikZostaje)
{
    EXPECT_FALSE(mir::SkopiujICD10ZKlasyfikacji());
    ASSERT_TRUE(QDir().mkpath(zrodlo));  // a folder of that name is no file to copy
    EXPECT_FALSE(mir::SkopiujICD10ZKlasyfikacji());
    EXPECT_EQ(Czytaj(PlikICD10()), QByteArray("stary"));
    EXPECT_EQ(QDir(FolderDanych).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("icd10_2022_02.txt")});
}
