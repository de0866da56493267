// The visit window's hand-offs to outside programs: the e-prescription and e-referral program, which gets
// the request on its command line and answers through the clipboard, and the invoicing program, which reads
// the bill from the clipboard.
#include "data/widgets/Kontrolki.h"
#include "data/db/ZapisPolOkna.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/Pliki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/slowniki/Slowniki.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/db/TADOQuery.h"
#include "data/slowniki/TekstRachunku.h"
#include "data/ui/OczekiwanieNaProgram.h"
#include "data/ui/PrzekazanieRachunku.h"
#include "data/ui/UkladKontrolki.h"
#include "shell/Globalne.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"
#include "visits/PrzekazaniaProgramom.h"
#include "visits/ui/TFormDaneWizyty.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

namespace {

// Title of both questions asked here, so the Pytanie hook and the real dialog receive the same
// one.
const QString kUwagaPrzekazania = QStringLiteral("Uwaga");

// Reads one column of the patient query's current row as text. A missing data module and a column
// the query does not have both give an empty string, so the isEmpty() tests below treat "no such
// column" and "not filled in" alike.
QString KolumnaPacjenta(const char* nazwa)
{
    if (!MirDM)
        return QString();
    mir::TField* f = MirDM->ADOQPacjenci.FindField(QLatin1String(nazwa));
    return f ? f->AsString() : QString();
}

}  // namespace

// Creates the three hand-off buttons and puts them in the row that holds ButtonZapisz. The
// prescription and referral buttons share one handler, which tells them apart by the button passed
// as sender.
void TFormDaneWizyty::UtworzPrzekazania()
{
    SpeedButton15 = new QPushButton(QStringLiteral("E-Recepta"), this);
    SpeedButton15->setObjectName(QStringLiteral("SpeedButton15"));
    SpeedButtonEskierowanie = new QPushButton(QStringLiteral("E-Skierowanie"), this);
    SpeedButtonEskierowanie->setObjectName(QStringLiteral("SpeedButtonEskierowanie"));
    SpeedButtonRachunek = new QPushButton(QStringLiteral("Rachunek"), this);
    SpeedButtonRachunek->setObjectName(QStringLiteral("SpeedButtonRachunek"));
    // Qt makes push buttons inside a dialog auto-default; without this, Enter pressed in a field
    // could start an outside program.
    for (QPushButton* p : {SpeedButton15, SpeedButtonEskierowanie, SpeedButtonRachunek})
        p->setAutoDefault(false);
    // If UkladZ finds no layout, the buttons still exist and stay connected, they are just not
    // placed in the row.
    if (QBoxLayout* dol = UkladZ(layout(), ButtonZapisz)) {
        // The index is taken once and each insert pushes the previous button to the right, hence
        // the reversed order. With ButtonZapisz at 2, the row ends as E-Recepta 2, E-Skierowanie
        // 3, Rachunek 4, ButtonZapisz 5.
        const int i = dol->indexOf(ButtonZapisz);
        dol->insertWidget(i, SpeedButtonRachunek);
        dol->insertWidget(i, SpeedButtonEskierowanie);
        dol->insertWidget(i, SpeedButton15);
    }
    connect(SpeedButton15, &QPushButton::clicked, this, [this] { SpeedButton15Click(SpeedButton15); });
    connect(SpeedButtonEskierowanie, &QPushButton::clicked, this,
            [this] { SpeedButton15Click(SpeedButtonEskierowanie); });
    connect(SpeedButtonRachunek, &QPushButton::clicked, this, [this] { SpeedButtonRachunekClick(SpeedButtonRachunek); });
}

// Common launch point of both hand-offs. The UruchomProgramZewnetrzny hook, when set, replaces the
// real start and gets the same arguments. A failed start is reported here, so callers only test
// Uruchomiono and must not show a second message.
mir::WynikOczekiwania TFormDaneWizyty::UruchomZewnetrzny(const QString& program, const QStringList& argumenty,
                                                          const mir::OpcjeOczekiwania& opcje)
{
    mir::WynikOczekiwania w = UruchomProgramZewnetrzny ? UruchomProgramZewnetrzny(program, argumenty, opcje)
                                                       : mir::UruchomIZaczekaj(this, program, argumenty, opcje);
    if (!w.Uruchomiono)
        K().Pokaz(QStringLiteral("Nie można uruchomić programu: ") + program);
    return w;
}

// Opens the integration settings, or calls the hook instead when one is set. Both callers return
// afterwards, so the user starts the hand-off again once the program's path has been entered.
void TFormDaneWizyty::PokazStroneIntegracji()
{
    if (PokazUstawieniaIntegracji) {
        PokazUstawieniaIntegracji();
        return;
    }
    TFormUstawienia& u = Okno<TFormUstawienia>();
    u.UstawWidok(15, false);
    u.exec();
}

// Runs the e-prescription or e-referral hand-off from checks to answer. The patient's data, the
// program and the length of the finished request are checked first; only then is the default
// branch stored, the clipboard emptied and the program started. A return before that point
// therefore leaves the patient's row and the clipboard as they were. The answer is then split:
// referrals go to the documentation and the description, medicines to a prescription field.
void TFormDaneWizyty::SpeedButton15Click(QObject* sender)
{
    // Without a current patient every column would read as empty, and the user would be told to
    // correct data that belongs to nobody.
    if (!MirDM || !MirDM->ADOQPacjenci.Active() || MirDM->ADOQPacjenci.IsEmpty())
        return;
    // 1.
    const bool skierowanie = sender && sender == SpeedButtonEskierowanie;
    const QString innyTyp = KolumnaPacjenta("inny_dokument_typ");
    const QString pesel = KolumnaPacjenta("pesel");
    // 2.
    if (pesel.isEmpty()) {
        // A PESEL number carries the birth date and the sex, so these two columns are demanded
        // only when the number is missing.
        if (KolumnaPacjenta("dataurodzenia").isEmpty()) {
            K().Pokaz(QStringLiteral("W przypadku braku numeru PESEL należy podać datę urodzenia oraz płeć "
                                     "pacjenta!\r\nPopraw dane pacjenta!"));
            return;
        }
        if (KolumnaPacjenta("plec").isEmpty()) {
            K().Pokaz(QStringLiteral("W przypadku braku numeru PESEL należy podać płeć pacjenta!\r\nPopraw dane "
                                     "pacjenta!"));
            return;
        }
    }
    // 3.
    if (!CzyAdresKompletny(*MirDM, MirDM->ADOQPacjenci)) {
        K().Pokaz(QStringLiteral(
            "Popraw dane adresowe pacjenta!\r\nDla adresu polskiego wymagane jest podanie następujących elementów "
            "adresu:\r\n- nazwa miejscowości,\r\n- kod pocztowy,\r\n- numer domu.\r\n\r\nDla adresu zagranicznego "
            "wymagane jest podanie tylko nazwy państwa."));
        return;
    }
    // 4. The default is written to the patient only when the program is about to start.
    QString kodOddzialu = KolumnaPacjenta("KodKasyChorych");
    bool zapiszDomyslny = false;
    // Only the length is tested: "07" passes, while an empty code or "7" leads to the question
    // about the default.
    if (kodOddzialu.size() != 2) {
        // The default has to pass the same length test, otherwise one unusable code would merely
        // be replaced by another.
        if (Ust.OddzialNFZ.size() != 2) {
            K().Pokaz(QStringLiteral("Nie podano dla pacjenta prawidłowego numeru Oddziału NFZ.\r\nPopraw dane "
                                     "pacjenta (dla obcokrajowców należy podać Oddział NFZ ze względu na miejsce "
                                     "przebywania)?"));
            return;
        }
        const QString pytanie = QStringLiteral("Nie podano dla pacjenta prawidłowego numeru Oddziału NFZ.\r\n\r\n"
                                               "Czy chcesz użyć domyślnego numeru Oddziału NFZ [")
                                + Ust.OddzialNFZ + QStringLiteral("]?");
        const int odp = Pytanie ? Pytanie(kUwagaPrzekazania, pytanie)
                                : mir::OdpowiedzTakNieAnuluj(this, kUwagaPrzekazania, pytanie);
        // Both No and Cancel end the hand-off here, with nothing stored yet.
        if (odp != QMessageBox::Yes)
            return;
        kodOddzialu = Ust.OddzialNFZ;
        zapiszDomyslny = true;
    }
    // 5.
    if (pesel.size() != 11 && mir::TypInnegoDokumentu(innyTyp) <= 0) {
        // One identifier is enough: an 11-character PESEL, or another document whose type
        // TypInnegoDokumentu maps to a number above zero. Only a patient with neither is stopped
        // here.
        K().Pokaz(QStringLiteral("Dla pacjenta nie podano numeru PESEL lub innego identyfikatora na potrzeby "
                                 "wystawiania e-recept.\r\nPopraw dane pacjenta!"));
        return;
    }
    // 6., 7.
    const QString program = mir::ZnajdzProgram(Ust.ReceptyPlik, TrybPrzenosny, QCoreApplication::applicationDirPath());
    if (program.isEmpty()) {
        K().Pokaz(QStringLiteral("Aby wystawiać e-recepty/e-skierowania należy zainstalować program 'Ostrel'.\n\n"
                                 "Więcej na karcie 'Integracja' w ustawieniach programu."));
        PokazStroneIntegracji();
        return;
    }
    // 8., 9.
    mir::ZadanieEPrzekazania z;
    // The values are matched to the structure's fields by position alone. As nearly all are plain
    // strings, swapping two still compiles and sends, say, the street as the town, so this order
    // must follow the declaration.
    z.Pacjent = {KolumnaPacjenta("imie"),          KolumnaPacjenta("nazwisko"),
                 KolumnaPacjenta("ADRES"),         KolumnaPacjenta("kodpocztowy"),
                 KolumnaPacjenta("Ulica"),         KolumnaPacjenta("panstwo"),
                 KolumnaPacjenta("UlicaNumer"),    KolumnaPacjenta("plec"),
                 pesel,                            KolumnaPacjenta("dataurodzenia"),
                 KolumnaPacjenta("TELEFON"),       innyTyp,
                 KolumnaPacjenta("inny_dokument_panstwo"), KolumnaPacjenta("inny_dokument_numer")};
    // Takes the local value and not the column, because an accepted default has not been written
    // to the patient's row yet.
    z.KodOddzialu = kodOddzialu;
    z.StatusEwus = Ust.gEwusAktive ? AdvEditeWusStatus->text() : QString();
    // When the visit's station is not in the list, the profile and the auto-copy setting keep the
    // request's initial values.
    if (const std::optional<MirStanowisko> st = ListaWszystkichStanowisk.Znajdz(IdStanowiskaWizyty())) {
        z.Profil = st->WRNazwaProfilu;
        z.AutoKopia = st->WRAutoCopy;
    }
    z.Skierowanie = skierowanie;
    // The description, recommendations, illnesses and diagnoses travel only with a referral; a
    // prescription request leaves these fields unset.
    if (skierowanie) {
        z.Opis = TekstMemo(MemoOpisWizyty);
        z.Zalecenia = TekstMemo(MemoZalecenia);
        z.Choroby = TekstMemo(AdvEditPacChoroby);
        z.RozpoznanieKliniczne = TekstMemo(MemoRozpoznanieWlasne);
        QList<mir::WierszRozpoznaniaListy> wiersze;
        for (int i = 0; i < ListViewRozpoznania->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = ListViewRozpoznania->topLevelItem(i);
            if (!WierszWMocy(it->data(0, RolaStatus).toInt()))
                continue;
            // The list's date column is empty for this visit's rows; the row's visit says so for certain.
            const bool tejWizyty = it->data(0, RolaIdWizyty).toInt() == IdWizyty && IdWizyty != -1;
            // Columns 1 to 3 hold the code, the name and the additional information, in the order
            // of the headers set in UtworzPrzyciskiRozpoznan. Reordering the list's columns means
            // changing this line too.
            wiersze << mir::WierszRozpoznaniaListy{tejWizyty, it->text(1), it->text(2), it->text(3)};
        }
        const auto [glowne, wspolistniejace] = mir::RozpoznaniaDoZadania(wiersze);
        z.Rozpoznanie1 = glowne;
        z.Rozpoznanie2 = wspolistniejace;
    }
    const QString zakodowane = mir::KonwertujNaAnsi(mir::TekstZadania(z));
    // The encoded text is measured, since that is what goes on the command line, and a text of
    // exactly the limit is refused too. The test stands before the branch is stored, so a refusal
    // changes nothing.
    if (zakodowane.size() >= mir::kNajdluzszyArgument) {
        K().Pokaz(QStringLiteral("Opis wizyty jest zbyt długi, aby przekazać go do programu 'Ostrel'."));
        return;
    }
    if (zapiszDomyslny) {
        // Over the branch as the patient's row was read: one another station stored meanwhile is not
        // overwritten, and the hand-off does not go with a branch the patient no longer has.
        mir::TADOQuery& p = MirDM->ADOQPacjenci;
        // The value as last read serves as the expected old one; ZapiszPolaOkna reports a conflict
        // through KonfliktZapisu when the stored value differs.
        const QVariant odczytany = p.FieldByName(QStringLiteral("KodKasyChorych")).Value();
        QList<mir::PoleOkna> pola{
            {QStringLiteral("KodKasyChorych"), QStringLiteral("Oddział NFZ"), odczytany, odczytany.toString(), kodOddzialu}};
        // Both catch blocks only collect the text. The message waits until the row has been read
        // again, and a non-empty text then stops the hand-off.
        QString odmowa;
        try {
            mir::ZapiszPolaOkna(MirDM->ADOBazaMirovel, QStringLiteral("kartoteka"), QStringLiteral("IDKARTY"),
                                p.FieldByName(QStringLiteral("IDKARTY")).Value(), pola);
        } catch (const mir::KonfliktZapisu& e) {
            odmowa = QStringLiteral("Oddział NFZ pacjenta zmieniono na innym stanowisku (teraz: „%1”); domyślnego "
                                    "oddziału nie zapisano i niczego nie przekazano. Uruchom przekazanie ponownie.")
                         .arg(e.Pola().value(0).wartosc.toString());
        } catch (const std::exception& e) {
            odmowa = QString::fromUtf8(e.what()) + QStringLiteral("\nNiczego nie przekazano.");
        }
        // Done after a success and after a refusal alike: the open query gets either the branch
        // just stored or the one from the other station, and a repeated hand-off starts from that.
        try {
            p.OdswiezBiezacy({QStringLiteral("KodKasyChorych")});
        } catch (const std::exception&) {
            // the list row stays as read; the next hand-off measures against it
        }
        if (!odmowa.isEmpty()) {
            K().Pokaz(odmowa);
            return;
        }
    }
    // 10. to 13.
    if (QClipboard* s = QGuiApplication::clipboard())
        s->setText(QString());
    // The clipboard was emptied just before, so text copied earlier cannot be taken for the
    // program's answer.
    const mir::WynikOczekiwania w = UruchomZewnetrzny(program, mir::ArgumentyEPrzekazania(zakodowane), {});
    // A failed start has already been reported, and a missing or over-long clipboard text ends the
    // hand-off quietly. A default branch stored above stays with the patient in each of these
    // cases.
    if (!w.Uruchomiono || !w.Schowek || w.Schowek->size() > mir::kNajdluzszaOdpowiedz)
        return;
    const QString odpowiedz = *w.Schowek;

    if (skierowanie) {
        // 14. Only a referral whose file was stored is counted and written into the description.
        const QString folder = mir::DolaczDoFolderu(mir::Foldery().FolderDanych, QStringLiteral("dokumentacja"));
        int liczba = 0;
        QString dopisek;
        for (const mir::WystawioneSkierowanie& s : mir::SkierowaniaZOdpowiedzi(odpowiedz)) {
            QString blad;
            const QString nazwa = mir::KopiujPlikSkierowania(s.Plik, folder, &blad);
            if (nazwa.isEmpty()) {
                K().Pokaz(QStringLiteral("Nie można skopiować pliku skierowania do folderu: ") + folder
                          + QLatin1Char('/'));
                // Only this referral is dropped; the loop goes on, so with three issued and one
                // failed copy two are still recorded.
                continue;
            }
            int idNowego = -1;
            // The documentation entry gets the identifier cut to 190 characters, while the
            // description below gets it in full.
            WynikBadania(*MirDM, IdPacjenta(), IdWizyty, -1, 4, -1, s.Identyfikator.left(190), nazwa, true, idNowego);
            // The count is tested before it grows, so the heading is added once, with the first
            // referral that was stored.
            if (liczba++ == 0)
                dopisek += QStringLiteral("\r\nWystawiono skierowanie: ");
            dopisek += QStringLiteral("\r\n") + s.Identyfikator + QStringLiteral(" Pin: ") + s.KodDostepu;
        }
        if (liczba > 0) {
            QString opis = TekstMemo(MemoOpisWizyty);
            // The addition starts with a line break to separate it from existing text. In an empty
            // description mid(2) drops those two characters, so the text does not begin with a
            // blank line.
            UstawTekstMemo(MemoOpisWizyty, opis.isEmpty() ? dopisek.mid(2) : opis + dopisek);
            K().Pokaz(QStringLiteral("Informacja o wystawionych e-skierowania [") + QString::number(liczba)
                      + QStringLiteral("] została dodana do opisu wizyty oraz dokumentacji zewnętrznej."));
            // Reads the external documentation again so that the entries just added appear in the
            // window.
            WczytajDokumentacjeZewnetrzna(IdPacjenta());
        }
        return;
    }
    // 15.
    const QString leki = mir::LekiZOdpowiedzi(odpowiedz);
    if (leki.isEmpty())
        return;
    QPlainTextEdit* recepty[] = {MemoRecepta1, MemoRecepta2, MemoRecepta3, MemoRecepta4};
    bool wstawiono = false;
    // Takes the first blank field, with spaces and line breaks counting as blank. If fields 1 and
    // 3 are filled, the medicines go into field 2 and the loop ends.
    for (int i = 0; i < 4 && !wstawiono; ++i)
        if (TekstMemo(recepty[i]).trimmed().isEmpty()) {
            K().Pokaz(QStringLiteral("Przepisane leki zostały wstawione do pola Recepta #") + QString::number(i + 1));
            UstawTekstMemo(recepty[i], leki);
            wstawiono = true;
        }
    // With all four fields in use nothing is overwritten: the medicines are appended to the first
    // one after an empty line.
    if (!wstawiono) {
        K().Pokaz(QStringLiteral("Przepisane leki zostały dodane do listy leków w polu Recepta #1"));
        UstawTekstMemo(MemoRecepta1, TekstMemo(MemoRecepta1) + QStringLiteral("\r\n\r\n") + leki);
    }
    // Reached only when medicines were inserted; referrals and empty answers have returned
    // earlier.
    if (RodzajFormularza == 1)
        AktualizujZaleceniaLeki(nullptr);
}

// Gathers the bill's data from the visit, its procedures and the patient, turns it into text and
// gives that to PrzekazRachunek together with a function that starts the program. The notice and
// the search for the program come first, so no data is read for a bill that cannot be handed over.
void TFormDaneWizyty::SpeedButtonRachunekClick(QObject*)
{
    // 1.
    if (Ust.FakturaAsk == 1) {
        const QString pytanie = QStringLiteral(
            "Za pomocą programu Brenvo można wystawiać wyłącznie rachunki dla osób fizycznych (bez numeru "
            "NIP).\r\n\r\nKliknij Tak, aby potwierdzić zapoznanie się z komunikatem.");
        const int odp = Pytanie ? Pytanie(kUwagaPrzekazania, pytanie)
                                : mir::OdpowiedzTakNieAnuluj(this, kUwagaPrzekazania, pytanie);
        if (odp != QMessageBox::Yes)
            return;
        // Set only after Yes, so the notice is not shown again; any other answer leaves 1 and the
        // question returns with the next bill.
        Ust.FakturaAsk = 2;
    }
    // 2., 3.
    const QString program = mir::ZnajdzProgram(Ust.FakturaPlik, TrybPrzenosny, QCoreApplication::applicationDirPath());
    if (program.isEmpty()) {
        K().Pokaz(QStringLiteral("Aby wystawiać rachunki lub faktury należy zainstalować program 'Brenvo'.\n\n"
                                 "Więcej na karcie 'Brenvo' w ustawieniach programu."));
        PokazStroneIntegracji();
        return;
    }
    if (!MirDM)
        return;
    // 4. to 7.
    SL_SlownikList lista;
    WczytajProcedury(*MirDM, IdWizyty, -1, lista);
    const QList<mir::ProceduraRachunku> procedury = mir::ProceduryRachunku(lista);
    DaneRachunku d;
    d.Typ = Ust.TypDokumentu;
    d.PKWiU = Ust.PKWiU;
    mir::TADOQuery& pacjenci = MirDM->ADOQPacjenci;
    // A patient is not required: without one the name, address and discount keep their initial
    // values and the bill still goes out with its services.
    const bool jestPacjent = pacjenci.Active() && !pacjenci.IsEmpty();
    if (jestPacjent) {
        d.Nazwa = NazwiskoImiePacjenta(*MirDM, true);
        // The space is added even when one part is missing, so the result is trimmed: no street
        // and number "5" give "5", not " 5".
        d.Adres1 = (KolumnaPacjenta("Ulica") + QLatin1Char(' ') + KolumnaPacjenta("UlicaNumer")).trimmed();
        d.Adres2 = AdresPacjenta(*MirDM, pacjenci, true, false).trimmed();
        d.Email = KolumnaPacjenta("email");
        d.Rabat = RabatKartyPacjenta(*MirDM, IdPacjenta());
    } else {
        d.Email = QString();
    }
    // The visit's own name and cost are passed beside the procedures, and UslugiWizyty chooses the
    // lines according to gFakturaTylkoProcedury.
    d.Uslugi = mir::UslugiWizyty(procedury, Ust.gFakturaTylkoProcedury, AdvEditNazwa->text(),
                                 AdvEditKoszt->text().trimmed().toInt());
    const QString tekst = mir::TekstRachunku(d);
    // 8., 9.
    mir::PrzekazRachunek(tekst, [this, &program](const mir::OpcjeOczekiwania& opcje) {
        // The options come from PrzekazRachunek and must be passed on, unlike the prescription
        // hand-off, which uses the defaults. The function holds a reference to the local program
        // path, so it may only be called before PrzekazRachunek returns.
        return UruchomZewnetrzny(program, {QStringLiteral("remote")}, opcje);
    });
}
