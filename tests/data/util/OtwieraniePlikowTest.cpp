// The one opener of stored paths and links: only files of the data folders and web addresses reach the
// desktop; everything else is shown with its path.
#include "data/util/Pliki.h"
#include "common/ZapisKomunikatow.h"
#include "common/PlikiTestu.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <gtest/gtest.h>

namespace {

using Zapis = wspolne::ZapisKomunikatow;

// Real files are laid out in a temporary directory, then each path goes through the opener with
// the desktop replaced by a recorder. Each row checks the returned value, the URL handed over and
// the message shown.
TEST(OtworzPlikLubLink, DoPulpituTylkoPlikiFolderowDanychIStronyWWW)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString dane = tmp.path() + QStringLiteral("/dane/");
    const QString konf = tmp.path() + QStringLiteral("/konf/");
    const QString inny = tmp.path() + QStringLiteral("/inny/");
    // Foldery() hands out the program-wide settings themselves, so a copy is needed to put them
    // back at the end.
    const mir::FolderyProgramu zapisane = mir::Foldery();
    mir::Foldery() = {dane, konf, false};

    wspolne::Zapisz(dane + "zdjecia/foto.jpg", "x");
    wspolne::Zapisz(dane + "dokumentacja/wynik.pdf", "%PDF-1.4");
    wspolne::Zapisz(konf + "eksport.csv", "a;b");
    // It has the same name suffix and content as the accepted wynik.pdf, so only its folder can be
    // the reason for refusal.
    wspolne::Zapisz(inny + "obcy.pdf", "%PDF-1.4");
    wspolne::Zapisz(dane + "dokumentacja/program", "\x7f" "ELF");
    // The execute permission is set on a file without a suffix, so its name gives no hint that it
    // is a program.
    QFile::setPermissions(dane + "dokumentacja/program", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    wspolne::Zapisz(dane + "dokumentacja/skrypt.sh", "#!/bin/sh\nrm -rf ~\n");
    wspolne::Zapisz(dane + "zdjecia/start.desktop", "[Desktop Entry]\nExec=xterm\n");
    // The link lies in a data folder but its target does not. If it could not be made, its row
    // would be refused merely as a missing file and prove nothing.
    ASSERT_TRUE(QFile::link(inny + "obcy.pdf", dane + "dokumentacja/dowiazanie.pdf"));

    const struct {
        QString sciezka;
        QString doPulpitu;  // the URL the desktop gets, empty when the path is shown instead
    } przypadki[] = {
        {dane + "zdjecia/foto.jpg", QUrl::fromLocalFile(dane + "zdjecia/foto.jpg").toString()},
        {dane + "dokumentacja/wynik.pdf", QUrl::fromLocalFile(dane + "dokumentacja/wynik.pdf").toString()},
        {konf + "eksport.csv", QUrl::fromLocalFile(konf + "eksport.csv").toString()},
        {"https://wyniki.example/badanie/12", "https://wyniki.example/badanie/12"},
        {inny + "obcy.pdf", ""},
        {dane + "zdjecia/../../inny/obcy.pdf", ""},
        {dane + "zdjecia/../zdjecia/foto.jpg", ""},
        {dane + "dokumentacja/dowiazanie.pdf", ""},
        {dane + "dokumentacja/program", ""},
        {dane + "dokumentacja/skrypt.sh", ""},
        {dane + "zdjecia/start.desktop", ""},
        {dane + "zdjecia", ""},
        {dane + "zdjecia/brak.jpg", ""},
        {"zdjecia/foto.jpg", ""},
        {QUrl::fromLocalFile(dane + "zdjecia/foto.jpg").toString(), ""},
        {"ftp://serwer.example/foto.jpg", ""},
        {"smb://serwer/udzial/foto.jpg", ""},
    };
    for (const auto& p : przypadki) {
        QStringList pulpit;
        // The recorder refers to this turn's pulpit, so it is installed anew for each row.
        // Returning true stands for a desktop that opened the URL.
        mir::UstawOtwieraczPulpitu([&](const QUrl& u) {
            pulpit << u.toString();
            return true;
        });
        Zapis z;
        const bool otwarty = mir::OtworzPlikLubLink(p.sciezka, &z);
        EXPECT_EQ(otwarty, !p.doPulpitu.isEmpty()) << p.sciezka.toStdString();
        EXPECT_EQ(pulpit, p.doPulpitu.isEmpty() ? QStringList() : QStringList{p.doPulpitu}) << p.sciezka.toStdString();
        EXPECT_EQ(z.pokazane, p.doPulpitu.isEmpty()
                                  ? QStringList{QStringLiteral("Ze względów bezpieczeństwa plik nie zostanie otwarty:\n")
                                                + p.sciezka}
                                  : QStringList())
            << p.sciezka.toStdString();
    }
    // The last recorder still refers to a list that ended with the loop, so it must not stay
    // installed.
    mir::UstawOtwieraczPulpitu(nullptr);
    mir::Foldery() = zapisane;
}

}  // namespace
