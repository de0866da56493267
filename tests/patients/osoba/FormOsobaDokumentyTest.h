/*
 * Gives each test its own form on a temporary data folder and puts the program's global state back
 * afterwards. A test calls Nowy or Edytuj, which open the shared patient query and hand it to the
 * form. What the form would say or ask in dialogs lands in komunikaty and pytania instead, so
 * answers other than Yes must be queued in odpowiedzi before the action that asks. The settings,
 * folders and default town outlive a test, so SetUp copies them and TearDown restores them.
 */
#pragma once
// The patient form over a real database with the services faked and its own data folder: what the
// documents, consent, dictionary, card, insurance and address tests share.
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include "common/FakeUslugi.h"
#include "data/util/Pliki.h"
#include "data/stanowiska/Stanowiska.h"
#include "patients/BazaPacjentow.h"
#include "patients/ui/TFormOsoba.h"
#include "shell/Globalne.h"
#include "shell/Ustawienia.h"

namespace osoba_test {

// The digits 440514 give the date, the odd tenth digit 5 a man, and 9 is the valid check digit;
// change the number and EdytujNowaka's date and sex must follow.
const QString kPesel = QStringLiteral("44051401359");  // 14-05-1944, male

class FormOsobyBaza : public pacjenci_test::BazaPacjentow {
protected:
    void SetUp() override
    {
        BazaPacjentow::SetUp();
        // A failed ASSERT in the base's SetUp only leaves that function, so without this check the
        // code below would run on a half-made database.
        if (HasFatalFailure())
            return;
        stareUst = Ust;
        stareFoldery = mir::Foldery();
        ASSERT_TRUE(dane.isValid());
        // The closing slash matters: Dokumentacja() appends its subfolder straight to this string.
        folder = dane.path() + QLatin1Char('/');
        mir::Foldery().FolderDanych = folder;
        uslugi.wizyty.formSlownikWybor.slowniki.insert(QStringLiteral("PAC_MSC"), {QStringLiteral("Kraków")});
        poprzedniaMiejscowosc = DomyslnaMiejscowosc;
        DomyslnaMiejscowosc = QStringLiteral("Kraków");
        form = std::make_unique<TFormOsoba>();
        form->Komunikat = [this](const QString& t) { komunikaty << t; };
        form->Pytanie = [this](const QString& tytul, const QString& t) {
            pytania << tytul + QLatin1Char('|') + t;
            return odpowiedzi.isEmpty() ? QMessageBox::Yes : odpowiedzi.takeFirst();
        };
        form->FolderDanych = folder;
    }

    void TearDown() override
    {
        // The form goes first, while the query and the folder it was given still exist.
        form.reset();
        dm->ADOQPacjenci.Close();
        DomyslnaMiejscowosc = poprzedniaMiejscowosc;
        Ust = stareUst;
        mir::Foldery() = stareFoldery;
        BazaPacjentow::TearDown();
    }

    void Nowy()
    {
        dm->ADOQPacjenci.SetSQL(QStringLiteral("select * from kartoteka order by nazwisko, imie"));
        dm->ADOQPacjenci.Open();
        form->Przygotuj(true, dm->ADOQPacjenci);
    }

    void Edytuj(int id)
    {
        dm->ADOQPacjenci.SetSQL(QStringLiteral("select * from kartoteka where IDKARTY=?"));
        dm->ADOQPacjenci.SetParams({id});
        dm->ADOQPacjenci.Open();
        form->Przygotuj(false, dm->ADOQPacjenci);
    }

    /// A stored patient opened in the form.
    int EdytujNowaka()
    {
        const int id = Pacjent({{"NAZWISKO", "Nowak"}, {"IMIE", "Jan"}, {"PESEL", kPesel}, {"dataUrodzenia", "14-05-1944"},
                                {"plec", "M"}, {"PREFIXKARTY", "N"}, {"NRKARTY", 1}, {"KARTA", "N-1"}});
        Edytuj(id);
        return id;
    }

    QString Dokumentacja() const { return folder + QStringLiteral("dokumentacja/"); }

    /// A file of `tresc` in the test's own folder (outside the data folder).
    QString Plik(const QString& nazwa, const QByteArray& tresc)
    {
        const QString sciezka = zrodla.filePath(nazwa);
        QFile f(sciezka);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is flushed and closed when f goes out of scope, so the caller gets a path to
        // complete content.
        f.write(tresc);
        return sciezka;
    }

    QStringList PlikiDokumentacji() const
    {
        // Hidden and system files are listed too, so leftovers show up; a folder that does not
        // exist gives an empty list.
        return QDir(Dokumentacja()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    /// The wyniki rows of kind 5 of a patient as "nazwa|wartosc|ID_WYNIK_WIZYTA", by key.
    QStringList Wiersze(int id)
    {
        QStringList w;
        mir::TADOQuery q(&db());
        q.SetSQL(QStringLiteral("select nazwa, wartosc, ID_WYNIK_WIZYTA from wyniki where typ=5 and IDPAC=? order by id_wynik"));
        q.SetParams({id});
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            w << q.Fields(0).AsString() + QLatin1Char('|') + q.Fields(1).AsString() + QLatin1Char('|') + q.Fields(2).AsString();
        return w;
    }

    FakeUslugi uslugi;
    std::unique_ptr<TFormOsoba> form;
    QTemporaryDir dane, zrodla;
    QString folder;
    QStringList komunikaty, pytania;
    QList<QMessageBox::StandardButton> odpowiedzi;  // in order; then Yes
    Ustawienia stareUst;
    mir::FolderyProgramu stareFoldery;
    QString poprzedniaMiejscowosc;
};

}  // namespace osoba_test
