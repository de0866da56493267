// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// Password-protected copies read back by tools we did not write: qpdf for the encryption and its
// permissions, pdftotext for the text behind the password. The source is a two-page document of the print
// engine's PDF export with Polish text.
#include "common/DokumentTestPomoc.h"
#include "data/net/SiecTestowa.h"
#include "messaging/SzyfrowaniePDF.h"
#include "print/EksportPDF.h"
#include "print/MalowanieStron.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace {

const QString kKod = QStringLiteral("80010112345");
const QString kTekst = QStringLiteral("Zażółć gęślą jaźń");
// Enough lines to run on to a second page, which SetUp checks. The test that looks for the last
// line spells out 90, so the two change together.
constexpr int kWiersze = 90;

// An unreadable or missing file gives a marker instead of empty bytes, so it cannot pass for an
// empty file.
QByteArray Czytaj(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<brak>");
}

// Replaces the old content and reports failure on a short write as well.
bool Zapisz(const QString& plik, const QByteArray& dane)
{
    QFile f(plik);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dane) == dane.size();
}

// qpdf exits with 3 on mere warnings, so a test that expects 0 also demands a file without them.
testsiec::Wynik Qpdf(const QStringList& argumenty) { return testsiec::Uruchom(QStringLiteral("qpdf"), argumenty); }

// Builds the source afresh for each test, both as bytes in pdf and as a file at zrodlo, so a test
// can prove that the file was left untouched.
class KopieChronione : public pomoc::FormaNaFolderach {
protected:
    void SetUp() override
    {
        pomoc::FormaNaFolderach::SetUp();
        // Without the form that the base prepares, the lines below would have nothing to work on.
        if (HasFatalFailure())
            return;
        forma->WyczyscDokument();
        QTextDocument* d = &forma->RichViewEdit1;
        // Lines are numbered from 1, so the first and the last can be looked for by their own
        // text.
        for (int w = 0; w < kWiersze; ++w)
            TFormCreateWydruk::DodajLinie(d, QStringLiteral("%1 — wiersz %2: pacjent zgłasza ból głowy.").arg(kTekst).arg(w + 1),
                                          0, 0, 0);
        TFormCreateWydruk::Formatuj(forma->RichViewEdit1, forma->SzerokoscTekstu());
        pdf = mir::druk::DokumentJakoPdf(mir::druk::DokumentFormy(*forma));
        ASSERT_FALSE(pdf.isEmpty());
        zrodlo = QDir(dane.path()).filePath(QStringLiteral("wynik.pdf"));
        ASSERT_TRUE(Zapisz(zrodlo, pdf));
        const testsiec::Wynik info = testsiec::Uruchom(QStringLiteral("pdfinfo"), {zrodlo});
        // simplified() turns the padding of the pdfinfo columns into single spaces. The space
        // after the 2 keeps a count such as 20 from matching.
        ASSERT_TRUE(info.wyjscie.simplified().contains("Pages: 2 ")) << info.wyjscie.constData();
    }

    QByteArray pdf;
    QString zrodlo;
};

TEST_F(KopieChronione, TheCopyOpensOnlyWithTheCodeAndAllowsPrintingAlone)
{
    // Gives only the path for the copy; SzyfrujPDF writes the file there.
    const QString kopia = mir::KopiaChroniona(zrodlo);
    ASSERT_FALSE(kopia.isEmpty());
    ASSERT_TRUE(mir::SzyfrujPDF(zrodlo, kopia, kKod));
    EXPECT_EQ(QFileInfo(kopia).fileName(), QStringLiteral("wynik_protected.pdf"));
    // Qt reports the rights of the current user beside those of the owner, so both sets are
    // listed. Equality also rules out any right for the group or others.
    EXPECT_EQ(QFileInfo(kopia).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                                  QFileDevice::WriteUser);
    // A folder needs the execute right as well, or its owner could not enter it.
    const QFileDevice::Permissions tylkoWlasciciel = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                                     QFileDevice::WriteUser | QFileDevice::ExeUser;
    const QFileInfo swoj(QFileInfo(kopia).path()), przebiegu(QFileInfo(kopia).dir().absolutePath() + "/..");
    EXPECT_EQ(swoj.permissions(), tylkoWlasciciel);
    // path() drops the last component, so this is the folder that holds the copy's own folder; it
    // must be closed to others too.
    EXPECT_EQ(QFileInfo(QFileInfo(swoj.absoluteFilePath()).path()).permissions(), tylkoWlasciciel);
    EXPECT_EQ(Czytaj(zrodlo), pdf) << "the source stays as it was";

    // Here exit code 0 means that a password is needed; qpdf gives other codes for a file that is
    // not encrypted or that opens without one.
    EXPECT_EQ(Qpdf({"--requires-password", kopia}).kod, 0);
    const testsiec::Wynik szyfr = Qpdf({"--show-encryption", "--password=" + kKod, kopia});
    const QString opis = QString::fromUtf8(szyfr.wyjscie);
    // The code must be the user password, since the owner password is not bound by the
    // permissions. Printing is allowed at both resolutions and every other right listed is
    // refused. Revision 6 with AESv3 is encryption with a 256-bit key.
    for (const char* linia : {"R = 6", "Supplied password is user password", "print low resolution: allowed",
                              "print high resolution: allowed", "extract for accessibility: not allowed",
                              "extract for any purpose: not allowed", "modify document assembly: not allowed",
                              "modify forms: not allowed", "modify annotations: not allowed",
                              "modify other: not allowed", "modify anything: not allowed",
                              "stream encryption method: AESv3", "string encryption method: AESv3",
                              "file encryption method: AESv3"})
        EXPECT_TRUE(opis.contains(QLatin1String(linia))) << linia << "\n" << opis.toStdString();

    const QString odszyfrowany = QDir(dane.path()).filePath(QStringLiteral("odszyfrowany.pdf"));
    EXPECT_EQ(Qpdf({"--decrypt", "--password=" + kKod, kopia, odszyfrowany}).kod, 0);
    // The same call without the password must fail, which shows that the success above was due to
    // the code.
    EXPECT_NE(Qpdf({"--decrypt", kopia, dane.path() + QStringLiteral("/bez_hasla.pdf")}).kod, 0);

    const testsiec::Wynik tekst = testsiec::Uruchom(QStringLiteral("pdftotext"), {"-upw", kKod, kopia, "-"});
    EXPECT_EQ(tekst.kod, 0);
    const QString odczytany = QString::fromUtf8(tekst.wyjscie);
    EXPECT_TRUE(odczytany.contains(kTekst + QStringLiteral(" — wiersz 1:"))) << odczytany.toStdString();
    EXPECT_TRUE(odczytany.contains(kTekst + QStringLiteral(" — wiersz 90:"))) << odczytany.toStdString();
    EXPECT_NE(testsiec::Uruchom(QStringLiteral("pdftotext"), {kopia, "-"}).kod, 0);
    // Only the last digit differs from the right code.
    EXPECT_NE(testsiec::Uruchom(QStringLiteral("pdftotext"), {"-upw", "80010112346", kopia, "-"}).kod, 0);
}

TEST_F(KopieChronione, ACodeWithPolishLettersOpensTheCopy)
{
    // Revision 6 takes the password as UTF-8 after SASLprep: a reader must get the same key from the same text.
    const QString kod = QStringLiteral("Łódź-Żółw 7");
    const QString kopia = mir::KopiaChroniona(zrodlo);
    ASSERT_TRUE(mir::SzyfrujPDF(zrodlo, kopia, kod));
    const testsiec::Wynik tekst = testsiec::Uruchom(QStringLiteral("pdftotext"), {"-upw", kod, kopia, "-"});
    EXPECT_EQ(tekst.kod, 0) << tekst.bledy.constData();
    EXPECT_TRUE(QString::fromUtf8(tekst.wyjscie).contains(kTekst));
    EXPECT_EQ(Qpdf({"--decrypt", "--password=" + kod, kopia, dane.path() + QStringLiteral("/polskie.pdf")}).kod, 0);
    // The same code without its Polish marks must fail; if it opened the copy, the letters would
    // have been simplified on the way to the key.
    EXPECT_NE(testsiec::Uruchom(QStringLiteral("pdftotext"), {"-upw", QStringLiteral("Lodz-Zolw 7"), kopia, "-"}).kod, 0);
    mir::UsunKopieChroniona(kopia);
}

TEST_F(KopieChronione, CopiesNeverMeetThePatientsFiles)
{
    // A patient's own document of the copy's name, beside the source.
    const QString obcy = QDir(dane.path()).filePath(QStringLiteral("wynik_protected.pdf"));
    const QByteArray obcyDane = "dokument pacjenta";
    ASSERT_TRUE(Zapisz(obcy, obcyDane));
    // Another source of the same name elsewhere.
    ASSERT_TRUE(QDir(dane.path()).mkpath(QStringLiteral("inny")));
    // Both sources are called wynik.pdf, so both copies get the same file name and only their
    // folders can keep them apart.
    const QString drugie = QDir(dane.path()).filePath(QStringLiteral("inny/wynik.pdf"));
    ASSERT_TRUE(Zapisz(drugie, pdf));

    const QString kopia = mir::KopiaChroniona(zrodlo), kopia2 = mir::KopiaChroniona(drugie);
    EXPECT_NE(kopia, kopia2);
    // Beside the source the copy would land on the patient's own wynik_protected.pdf.
    EXPECT_NE(QFileInfo(kopia).path(), QFileInfo(zrodlo).path());
    ASSERT_TRUE(mir::SzyfrujPDF(zrodlo, kopia, kKod));
    ASSERT_TRUE(mir::SzyfrujPDF(drugie, kopia2, kKod));
    EXPECT_TRUE(QFileInfo::exists(kopia) && QFileInfo::exists(kopia2));

    // Sent: the copy and its folder go; the patient's files are not the routine's to delete.
    mir::UsunKopieChroniona(kopia);
    // This file has the very name of a copy but lies in the patient's folder, so the name alone
    // must not be enough for deletion.
    mir::UsunKopieChroniona(obcy);
    mir::UsunKopieChroniona(zrodlo);
    EXPECT_FALSE(QFileInfo::exists(kopia));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(kopia).path()));
    // Removing one copy must not take another that is still waiting to be sent.
    EXPECT_TRUE(QFileInfo::exists(kopia2));
    EXPECT_EQ(Czytaj(obcy), obcyDane);
    EXPECT_EQ(Czytaj(zrodlo), pdf);
    mir::UsunKopieChroniona(kopia2);
    EXPECT_FALSE(QFileInfo::exists(kopia2));
}

TEST_F(KopieChronione, RefusedSourcesLeaveNoCopy)
{
    const QString tekst = QDir(dane.path()).filePath(QStringLiteral("notatka.pdf"));
    ASSERT_TRUE(Zapisz(tekst, "To nie jest PDF, tylko tekst.\n"));
    const QString zHaslem = QDir(dane.path()).filePath(QStringLiteral("z_haslem.pdf"));
    // The arguments are the user password, the owner password and the key length.
    ASSERT_EQ(Qpdf({"--encrypt", "abc", "wlasciciel", "256", "--", zrodlo, zHaslem}).kod, 0);
    const QString bezHasla = QDir(dane.path()).filePath(QStringLiteral("pusty_uzytkownik.pdf"));
    // With an empty user password any reader opens the file without asking, yet it is encrypted
    // and forbids printing. It must be refused although it can be read.
    ASSERT_EQ(Qpdf({"--encrypt", "", "wlasciciel", "256", "--print=none", "--", zrodlo, bezHasla}).kod, 0);
    struct Przypadek {
        const char* opis;
        QString zrodlo;
        QString kod;
    };
    // Each case has one thing wrong: the last takes the good source, so only the empty code can
    // cause the refusal.
    const QList<Przypadek> przypadki = {
        {"text renamed .pdf", tekst, kKod},
        {"PDF with a user password", zHaslem, kKod},
        {"PDF protected with an empty user password", bezHasla, kKod},
        {"missing source", dane.path() + QStringLiteral("/brak.pdf"), kKod},
        {"empty code", zrodlo, QString()},
    };
    for (const Przypadek& p : przypadki) {
        const QString kopia = mir::KopiaChroniona(p.zrodlo);
        // For the missing source this is the marker, and the comparison below then shows that no
        // file was created in its place.
        const QByteArray przed = Czytaj(p.zrodlo);
        EXPECT_FALSE(mir::SzyfrujPDF(p.zrodlo, kopia, p.kod)) << p.opis;
        // Hidden entries count too, so a leftover temporary file with a dot name would be noticed.
        // The entries "." and ".." are left out, or no folder would ever count as empty.
        EXPECT_TRUE(QDir(QFileInfo(kopia).path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            << p.opis;
        EXPECT_EQ(Czytaj(p.zrodlo), przed) << p.opis;
        // Called after a refusal as well, since the path was asked for even though no copy was
        // written.
        mir::UsunKopieChroniona(kopia);
    }
}

}  // namespace
