// The data folder's "dokumentacja/" made by the first document that goes into it: for its owner only
// (0700) whatever the umask, like every other folder of patient data; a folder that was already there is
// left as it is.
#include "common/BazaZSzablonu.h"
#include "common/PlikiTestu.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/Pliki.h"
#include "data/util/ZapisPliku.h"
#include "patients/DokumentyPacjenta.h"
#include "visits/PrzekazaniaProgramom.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <functional>
#include <sys/stat.h>

namespace {

// Returns the permission bits together with setuid, setgid and sticky, or -1 when stat fails, so a
// folder that was never made cannot match an expected mode.
int Tryb(const QString& sciezka)
{
    struct stat st {};
    if (::stat(QFile::encodeName(sciezka).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

TEST(FolderyDanych, DokumentacjaTylkoDlaWlasciciela)
{
    QTemporaryDir zrodla;
    const QString plik = zrodla.filePath(QStringLiteral("wynik.pdf"));
    ASSERT_TRUE(mir::ZapiszPlikCaly(plik, "%PDF-1.4 wynik"));

    // Each row reaches the folder through a different function and reduces its result to success
    // or failure. The first two get the data folder and a patient; the referral copy needs neither
    // database nor patient and is given the "dokumentacja" path itself.
    const struct {
        const char* opis;
        std::function<bool(TMirDM&, const QString& folderDanych, int pacjent)> dodaj;
    } przypadki[] = {
        {"plik dokumentu",
         [&](TMirDM& dm, const QString& f, int id) { return DodajPlikDokumentu(dm, f, id, -1, plik).IdWyniku > 0; }},
        {"skan dokumentu",
         [&](TMirDM& dm, const QString& f, int id) {
             // The callback takes the place of the real PDF writer: it ignores the page list and
             // writes a short file at the path it is handed.
             return DodajSkanDokumentu(dm, f, id, -1, QStringLiteral("Skan"), {plik},
                                       [](const QString& pdf, const QStringList&) {
                                           return mir::ZapiszPlikCaly(pdf, "%PDF-1.4 skan");
                                       })
                        .IdWyniku > 0;
         }},
        {"plik skierowania",
         [&](TMirDM&, const QString& f, int) {
             return !mir::KopiujPlikSkierowania(plik, mir::DolaczDoFolderu(f, QStringLiteral("dokumentacja"))).isEmpty();
         }},
    };
    // Under 022 a folder made with default rights would come out as 0755, so a result of 0700
    // cannot be owed to a strict umask of the user running the test. The mask belongs to the whole
    // process, hence the old value is kept and put back after the loop.
    const mode_t poprzednia = ::umask(022);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // A new directory and database for each case mean that "dokumentacja" does not exist
        // before the first document.
        QTemporaryDir dane;
        TMirDM dm;
        QString blad;
        ASSERT_TRUE(wspolne::NowaBazaZSzablonu(dm, dane.filePath(QStringLiteral("mirovel.db")), "klucz-folderow", &blad))
            << blad.toStdString();
        const int pacjent = wspolne::WstawWiersz(dm.ADOBazaMirovel,
                                                 QStringLiteral("insert into kartoteka (Nazwisko) values ('Nowak')"));
        const QString folder = dane.filePath(QStringLiteral("dokumentacja"));
        ASSERT_TRUE(p.dodaj(dm, dane.path(), pacjent));
        EXPECT_EQ(Tryb(folder), 0700);
        // An existing folder is the user's choice and keeps its mode.
        ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                      | QFileDevice::ReadGroup | QFileDevice::ExeGroup));
        // The second document meets a folder at 0750, a mode that differs from both 0700 and the
        // 0755 default, so tightening it or making it anew would show.
        ASSERT_TRUE(p.dodaj(dm, dane.path(), pacjent));
        EXPECT_EQ(Tryb(folder), 0750);
    }
    ::umask(poprzednia);
}

}  // namespace
