// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "shell/ui/UstawieniaProgramu.h"

#include "data/util/Cp1250.h"
#include "data/util/Kolory.h"
#include "data/widgets/Kontrolki.h"
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/widgets/TWaitCursor.h"
#include "data/util/Teksty.h"
#include "data/util/Tmd5.h"
#include "data/util/ZapisPliku.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "shell/Globalne.h"
#include "shell/LogoNaglowka.h"
#include "shell/StronyWWW.h"
#include "shell/Podajniki.h"
#include "shell/PolaUstawien.h"
#include "data/net/PrzebiegSieci.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QIntValidator>
#include <QtGui/QRegularExpressionValidator>
#include <QtGui/QShowEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using namespace ustawieniaokno;

namespace ustawieniaokno {

// Emits the signal before the list opens, so that slots can fetch the entries at the last moment.
// Connected slots on the same thread run to their end inside the emit, messages included, and the
// popup follows even when a slot gave up. With no entries QComboBox opens nothing.
void RozwijanaLista::showPopup()
{
    emit Rozwijanie();
    // The names filled in just now (senders, printers) may be longer than the box is wide: the list
    // grows to show them whole.
    QAbstractItemView* v = view();
    // Widest entry, both frame edges, room for a vertical scroll bar and 8 pixels to spare. With
    // an entry of 300, a frame of 1 and a bar of 17 this gives 300 + 2 + 17 + 8 = 327.
    const int szerokosc = v->sizeHintForColumn(0) + 2 * v->frameWidth() +
                          style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v) + 8;
    // The box's own width is the lower limit, so short entries do not make the list narrower than
    // the box above it.
    v->setMinimumWidth(qMax(width(), szerokosc));
    QComboBox::showPopup();
}

namespace {

using W = Wiazanie;

// Builds the table that ties a control's object name to a section and key of the settings and to
// the way the value is converted. WczytajKontrolki and ZapiszKontrolki both walk it, so one row
// covers reading and writing.
std::vector<WiazanieUstawienia> ZbudujWiazania()
{
    const char* U = "Ustawienia";
    // The kind must fit the control, because loading and saving cast without a check: ticks need a
    // QCheckBox, numbers a QLineEdit, indexes and the document type a QComboBox, colours a
    // QPushButton. Section and key are looked up as written, odd spellings such as RecpeptaAdres
    // included. A row without a matching key loads as an empty value and is not stored.
    std::vector<WiazanieUstawienia> t = {
        // "Nagłówki"
        {"AdvComboBoxWyrownanie", U, "PozycjaNaglowek", W::Indeks},
        {"AdvEditLog", U, "NaglowekLogo", W::Tekst},
        {"AdvEditSkalowanieLogo", U, "gAdvEditSkalowanieLogo", W::Liczba},
        {"AdvComboBoxUkladNaglowka", U, "gAdvComboBoxUkladNaglowka", W::Indeks},
        {"CheckBoxLiniaPodNaglowkiem", U, "LiniaPodNaglowkiem", W::Znacznik},
        {"AdvComboBoxStopka", U, "PozycjaStopka", W::Indeks},
        {"MemoStopkaUserWysokosc", U, "WysokoscStopka", W::Liczba},
        // "Recepta": three layouts
        {"AdvEditNaglowek", U, "ReceptaNaglowek", W::Liczba},
        {"AdvEditNaglowek1", U, "ReceptaNaglowek2", W::Liczba},
        {"AdvEditNaglowek2", U, "ReceptaNaglowek3", W::Liczba},
        {"AdvEditReceptaAdres", U, "RecpeptaAdres", W::Liczba},
        {"AdvEditReceptaAdres1", U, "RecpeptaAdres2", W::Liczba},
        {"AdvEditReceptaAdres2", U, "RecpeptaAdres3", W::Liczba},
        {"AdvEditReceptaLeki", U, "RecpeptaLeki", W::Liczba},
        {"AdvEditReceptaLeki1", U, "RecpeptaLeki2", W::Liczba},
        {"AdvEditReceptaLeki2", U, "RecpeptaLeki3", W::Liczba},
        {"AdvEditData", U, "RecpeptaData", W::Liczba},
        {"AdvEditData1", U, "RecpeptaData2", W::Liczba},
        {"AdvEditData2", U, "RecpeptaData3", W::Liczba},
        {"AdvEditDataRealizacji", U, "RecpeptaDataRealizacji", W::Liczba},
        {"AdvEditDataRealizacji1", U, "RecpeptaDataRealizacji2", W::Liczba},
        {"AdvEditDataRealizacji2", U, "RecpeptaDataRealizacji3", W::Liczba},
        {"AdvEditReceptaLeft", U, "RecpeptaLeft", W::Liczba},
        {"AdvEditReceptaLeft1", U, "RecpeptaLeft2", W::Liczba},
        {"AdvEditReceptaLeft2", U, "RecpeptaLeft3", W::Liczba},
        {"AdvEditMarginesOd", U, "ReceptaLeftOddzial1", W::Liczba},
        {"AdvEditMarginesOd1", U, "ReceptaLeftOddzial2", W::Liczba},
        {"AdvEditMarginesOd2", U, "ReceptaLeftOddzial3", W::Liczba},
        {"AdvEditOddzial", U, "ReceptaTopOddzial1", W::Liczba},
        {"AdvEditOddzial1", U, "ReceptaTopOddzial2", W::Liczba},
        {"AdvEditOddzial2", U, "ReceptaTopOddzial3", W::Liczba},
        {"AdvEditUprawnienia", U, "ReceptaTopUprawnienia1", W::Liczba},
        {"AdvEditUprawnienia1", U, "ReceptaTopUprawnienia2", W::Liczba},
        {"AdvEditUprawnienia2", U, "ReceptaTopUprawnienia3", W::Liczba},
        {"AdvEdit1Choroby", U, "ReceptaTopChoroby1", W::Liczba},
        {"AdvEdit1Choroby1", U, "ReceptaTopChoroby2", W::Liczba},
        {"AdvEdit1Choroby2", U, "ReceptaTopChoroby3", W::Liczba},
        {"AdvComboBoxReceptaDrukarka", U, "ReceptaDarukarka", W::Tekst},
        {"AdvComboBoxReceptaDrukarka1", U, "ReceptaDarukarka2", W::Tekst},
        {"AdvComboBoxReceptaDrukarka2", U, "ReceptaDarukarka3", W::Tekst},
        {"AdvComboBoxReceptaDrukarkaPodajnik", U, "ReceptaDarukarkaPodajnik", W::Tekst},
        {"AdvComboBoxReceptaDrukarkaPodajnik1", U, "ReceptaDarukarkaPodajnik2", W::Tekst},
        {"AdvComboBoxReceptaDrukarkaPodajnik2", U, "ReceptaDarukarkaPodajnik3", W::Tekst},
        {"CheckBoxUkladPionowy", U, "gReceptaDrukarkaUklad1", W::Znacznik},
        {"CheckBoxUkladPionowy1", U, "gReceptaDrukarkaUklad2", W::Znacznik},
        {"CheckBoxUkladPionowy2", U, "gReceptaDrukarkaUklad3", W::Znacznik},
        {"CheckBoxPokazNapisPESEL", U, "RecpetaDrukujNapisPESEL", W::Znacznik},
        {"CheckBoxUkrywajPoziomOdplatnosci", U, "gUkrywajPoziomOdplatnosci", W::Znacznik},
        {"CheckBoxZmienParametryRecepty", U, "gReceptaZmienrozmiarPapieru", W::Znacznik},
        {"AdvEditSzerokoscPapieru", U, "gReceptaPapierW", W::Liczba},
        {"AdvEditWysokoscPapieru", U, "gReceptaPapierH", W::Liczba},
        // "Opcje wydruku"
        {"CheckBoxPokazPesel", U, "PokazPesel", W::ZnacznikLiczba},
        {"AdvEditSzerokoscZdjecia", U, "SzerokoscZdjecia", W::Liczba},
        {"CheckBoxPokazPole1", U, "PokazPole1", W::Znacznik},
        {"CheckBoxDrukujPelneKodyICD10", U, "DrukujNazwyICD10", W::Znacznik},
        {"CheckBoxPokazDaneWNaglowku", U, "PokazDaneWNaglowku", W::Znacznik},
        {"CheckBoxPokazNaglowekNaSkierowanieSzpital", U, "PokazNaglowekWskierowaniuSzpital", W::Znacznik},
        {"CheckBoxGenDocNaglowek", U, "GenDocNaglowek", W::Znacznik},
        {"CheckBoxNumerStronyStopka", U, "NumerStronyStopka", W::Znacznik},
        {"CheckBoxPodgladDoc", U, "PodgladDoc", W::Znacznik},
        {"CheckBoxUkryjLinieKartaPacjenta", U, "UkryjLinieKartaPacjenta", W::Znacznik},
        {"CheckBoxZaleceniaJakOpis", U, "ZaleceniaJakOpis", W::Znacznik},
        {"CheckBoxZaleceniaReceptaDodajIloscOpakowan", U, "gZaleceniaReceptaDodajIloscOpakowan", W::Znacznik},
        {"CheckBoxICD10Kopiuj", U, "gICD10Kopiuj", W::Znacznik},
        {"CheckBoxgRKKopiuj", U, "gRKKopiuj", W::Znacznik},
        {"CheckBoxPokazAdres", U, "gCheckBoxPokazAdres", W::Znacznik},
        {"CheckBoxPokazNumerKarty", U, "gCheckBoxPokazNumerKarty", W::Znacznik},
        {"CheckBoxZapisujJakoPDF", U, "ZapiszJakoPDF", W::Znacznik},
        {"CheckBoxZapisujJakoPDFZalecenia", U, "ZapiszJakoPDFZalecenia", W::Znacznik},
        {"CheckBoxZapisujJakoPDFOpis", U, "ZapiszJakoPDFOpis", W::Znacznik},
        {"CheckBoxZapisujJakoPDFAutomatycznie", U, "ZapiszJakoPDFAutomatycznie", W::Znacznik},
        {"CheckBoxPrzenosLekiDoZalecen", U, "gPrzenosLekiDoZalecen", W::Znacznik},
        {"CheckBoxPokazOznaczeniePlci", U, "PokazOznaczeniePlci", W::ZnacznikLiczba},
        {"CheckBoxOpisBadaniaWiekszaCzcionka", U, "gOpisBadaniaWiekszaCzcionka", W::Znacznik},
        {"CheckBoxPrzenosDoSkierowanOpisBadania", U, "PrzenosDoSkierowanOpisBadania", W::Znacznik},
        {"CheckBoxZaleceniaAddRozpoznania", U, "ZaleceniaDodajRozpoznania", W::Znacznik},
        {"CheckBoxPokazTelefonNaOpisieBadania", U, "PokazNumerTelefonu", W::ZnacznikLiczba},
        // The visit editor reads this key; a box on the page that changed nothing would mislead.
        {"CheckBoxAutomatycznieAktualizujZaleceniaRecepta", U, "gCheckBoxAutomatycznieAktualizujZaleceniaRecepta",
         W::Znacznik},
        // "Rejestracja"
        {"Panel3", U, "RezerwacjaNowa", W::Kolor},
        {"Panel4", U, "RezerwacjaPotwierdzona", W::Kolor},
        {"Panel5", U, "RezerwacjaZakonczona", W::Kolor},
        {"Panel7", U, "RezerwacjaNotatka", W::Kolor},
        {"Panel8", U, "RezerwacjaZaplacona", W::Kolor},
        {"PanelCustom1", "CustomItem_1", "Color", W::Kolor},
        {"PanelCustom2", "CustomItem_2", "Color", W::Kolor},
        {"PanelCustom3", "CustomItem_3", "Color", W::Kolor},
        {"AdvEditCustom1", "CustomItem_1", "Name", W::Tekst},
        {"AdvEditCustom2", "CustomItem_2", "Name", W::Tekst},
        {"AdvEditCustom3", "CustomItem_3", "Name", W::Tekst},
        {"AdvFileNameEditNazwaBazy", "Rejestracja", "Baza", W::Tekst},
        {"AdvComboBoxNazwaStanowiska", "Rejestracja", "Stanowisko", W::Tekst},
        {"AdvEditNakiedyAdres", "Rejestracja", "NakiedyAdres", W::TekstPrzyciety},
        {"AdvFileNameEditNakiedyPlikCA", "Rejestracja", "NakiedyPlikCA", W::TekstPrzyciety},
        {"AdvEditDomyslnaUsluga", U, "NazwaUslugiDom", W::Tekst},
        // "Szablony wizyt"
        {"CheckBoxSzablon1", U, "WizytaPokaz_1", W::ZnacznikLiczba},
        {"WizytaNazaSzablonu1", U, "WizytaSzablon_1", W::Tekst},
        {"AdvEditDomyslnaNazwaWizyty1", U, "WizytaNazwa_1", W::Tekst},
        {"CheckBoxSzablon2", U, "WizytaPokaz_2", W::ZnacznikLiczba},
        {"WizytaNazaSzablonu2", U, "WizytaSzablon_2", W::Tekst},
        {"AdvEditDomyslnaNazwaWizyty2", U, "WizytaNazwa_2", W::Tekst},
        {"CheckBoxSzablon3", U, "WizytaPokaz_3", W::ZnacznikLiczba},
        {"WizytaNazaSzablonu3", U, "WizytaSzablon_3", W::Tekst},
        {"AdvEditDomyslnaNazwaWizyty3", U, "WizytaNazwa_3", W::Tekst},
        {"CheckBoxSzablon4", U, "WizytaPokaz_4", W::ZnacznikLiczba},
        {"WizytaNazaSzablonu4", U, "WizytaSzablon_4", W::Tekst},
        {"AdvEditDomyslnaNazwaWizyty4", U, "WizytaNazwa_4", W::Tekst},
        {"CheckBoxSzablon5", U, "WizytaPokaz_5", W::ZnacznikLiczba},
        {"WizytaNazaSzablonu5", U, "WizytaSzablon_5", W::Tekst},
        {"AdvEditDomyslnaNazwaWizyty5", U, "WizytaNazwa_5", W::Tekst},
        // "Inne"
        {"AdvEdit1", U, "NazwaPole1", W::Tekst},
        {"AdvEdit3", U, "NazwaPole2", W::Tekst},
        {"AdvEdit2", U, "NazwaOpisPole1", W::Tekst},
        {"AdvEdit4", U, "NazwaOpisPole2", W::Tekst},
        {"AdvEditMiejscowosc", U, "Miejscowosc", W::Tekst},
        {"AdvEditKodNFZ", U, "OddzialNFZ", W::Tekst},
        {"AdvEditProgramEdycjaZdjec", U, "ProgramEdycjaZdjec", W::Tekst},
        {"AdvDirectoryEditFolderZdjecia", U, "FolderNasluch", W::Tekst},
        {"CheckBoxUsunZdjecie", U, "FolderNasluchUsun", W::Znacznik},
        {"AdvEditNazwaPoradni", U, "NazwaPoradni", W::Tekst},
        {"AdvEditZdjeciaNazwaZakladki", U, "ZdjeciaKartaNazwa", W::Tekst},
        {"CheckBoxKopiujPeselPodczasDodawaniaZdjec", U, "AddPictureWithPESEL", W::Znacznik},
        {"CheckBoxAutoSlownik", U, "AutoSlownik", W::Znacznik},
        {"CheckBoxCheckAutoAkt", "Aktualizacja", "Auto", W::Znacznik},
        {"CheckBoxMaksymalizuj", U, "MaxOnStart", W::Znacznik},
        {"AdvEditHaslo", U, "BazaHaslo", W::Tekst},
        {"CheckBoxSkanowanieOflfine", U, "gSkanujOfline", W::Znacznik},
        {"CheckBoxPokazStareOknoBadanLab", U, "gStareBadaniaLab", W::Znacznik},
        {"CheckBoxSprawdzPisownie", U, "gSprawdzPisownie", W::Znacznik},
        {"CheckBoxUstawKursorZaWklejanyTekst", U, "UstawKursorZaWklejanyTekst", W::Znacznik},
        // "Integracja"
        {"AdvFileNameEditNazwaProgram", "Faktura", "Plik", W::Tekst},
        {"AdvComboBoxTypDokumentu", "Faktura", "TypDokumentu", W::TypDokumentu},
        {"AdvEditPKWIU", "Faktura", "PKWiU", W::Tekst},
        {"CheckBoxTylkoProcedury", "Faktura", "gFakturaTylkoProcedury", W::Znacznik},
        {"AdvFileNameEditReceptyPlik", "Recepty", "Plik", W::Tekst},
        {"AdvEditFakturaURL", "Faktura", "FakturaWWW", W::Tekst},
        {"AdvEditP1HostProdukcyjny", "P1", "HostProdukcyjny", W::TekstPrzyciety},
        {"AdvEditP1HostIntegracyjny", "P1", "HostIntegracyjny", W::TekstPrzyciety},
        {"AdvEditP1Domena", "P1", "Domena", W::TekstPrzyciety},
        {"AdvFileNameEditPlikCA", "Siec", "PlikCA", W::TekstPrzyciety},
        // "Poczta elektroniczna"
        {"AdvEditSMTPSerwer", "Poczta", "SMTPSerwer", W::Tekst},
        {"AdvEditSMTPPort", "Poczta", "SMTPPort", W::Liczba},
        {"AdvEditKopiaDo", "Poczta", "SMTPKopiaDo", W::Tekst},
        {"AdvEditSMTPUser", "Poczta", "SMTPUser", W::Tekst},
        {"AdvEditSMTPPass", "Poczta", "SMTPPass", W::Tekst},
        {"CheckBoxZapamietaj", "Poczta", "SMTPPassSave", W::Znacznik},
        {"AdvEditSMTPOd", "Poczta", "SMTPOd", W::Tekst},
        {"AdvEditSMTPEmail", "Poczta", "SMTPEmail", W::Tekst},
        {"AdvOfficeCheckBoxSSL", "Poczta", "gSMTPSSL", W::Znacznik},
        {"AdvEditAdresat", "Poczta", "gDomyslnyAdresat", W::Tekst},
        {"AdvEditIdentyfikatorNadawcy", "Poczta", "gIDNadawcy", W::Tekst},
        {"AdvEditPOPServer", "Poczta", "gPOPServer", W::Tekst},
        {"AdvEditPOPPort", "Poczta", "gPOPPort", W::Tekst},
        // "SMS"
        {"AdvEditSMSUser", "SMS", "SMSUser", W::Tekst},
        {"AdvEditSMSPass", "SMS", "SMSPass", W::Tekst},
        {"CheckBoxSMSZapiszHaslo", "SMS", "SMSZapiszHaslo", W::Znacznik},
        {"CheckBoxSMSEco", "SMS", "SMSeco", W::Znacznik},
        {"AdvComboBoxNazwa", "SMS", "SMSFrom", W::Tekst},
        {"CheckBoxZamienZnaki", "SMS", "SMSZamienOgonki", W::Znacznik},
        {"AdvEditSMSHost", "SMS", "SMSHost", W::TekstPrzyciety},
        // "eWUŚ"
        {"CheckBoxeWus", U, "gEwusAktive", W::Znacznik},
        {"AdvEditLogin", U, "gEwusUser", W::Tekst},
        {"AdvEditPass", U, "gEwusHaslo", W::Tekst},
        {"AdvEditDomain", U, "gEwusDomain", W::Tekst},
        {"AdvComboBoxType", U, "gEwusType", W::Tekst},
        {"AdvEditIDSWD", U, "gEwusidWSD", W::Tekst},
        {"AdvDirectoryeWus", U, "gEwusFolder", W::Tekst},
        {"CheckBoxAutoCheckUprawnienia", U, "gEwusAutoCheck", W::Znacznik},
        {"CheckBoxEwusWyloguj", U, "gEwusAutoLogout", W::Znacznik},
        {"CheckBoxEwusTest", "", "gEwusPlatformaTestowa", W::Znacznik},
        {"EwusWersja3", U, "gEwusWersja3", W::Znacznik},
        {"CheckBoxMFA", U, "gEwusMFA", W::Znacznik},
        {"MemoEwusMFASecret", U, "gEwusMFASecret", W::TekstPrzyciety},
        {"AdvEditEwusSerwer", U, "gEwusSerwer", W::TekstPrzyciety},
        {"AdvEditEwusSerwerNS", U, "gEwusSerwerNS", W::TekstPrzyciety},
        // "Tele Medycyna"
        {"CheckBoxTeleWizytaPDFActvateProtection", "TeleWizyta", "PDFActvateProtection", W::Znacznik},
        {"CheckBoxTeleWizytaGenerujOpisJakoPDF", "TeleWizyta", "GenerujOpisJakoPDF", W::Znacznik},
        {"CheckBoxWlasneSzablonyMaili", "TeleWizyta", "WlasneSzablonyMaili", W::Znacznik},
        {"CheckBoxTeleWizytaTylkoZalecenia", "TeleWizyta", "WizytaPDFTylkoZalecenia", W::Znacznik},
        {"CheckBoxPDFProtected", "TeleWizyta", "TeleWizytaCheckBoxPDFProtected", W::Znacznik},
        {"AdvComboBoxPESELZnaki", "TeleWizyta", "gTeleWizytaCheckBoxPESELLiczbaCyfr", W::Indeks},
        {"CheckBoxTeleAddInfoSzyfr", "TeleWizyta", "gTeleAddInfoSzyfr", W::Znacznik},
        {"AdvEditTeleWizytaP24DaneKonta", "Przelewy24", "TeleWizytaP24DaneKonta", W::Tekst},
        {"AdvEditTeleWizytaP24KluczApi", "Przelewy24", "TeleWizytaP24KluczApi", W::Tekst},
    };
    return t;
}

/// 1..3 for "CustomItem_<n>", else 0.
int NumerWlasnego(const WiazanieUstawienia& w)
{
    // Works on the section text alone; the key decides later whether the colour or the name of the
    // custom status is meant.
    const QString s = QString::fromLatin1(w.Sekcja);
    if (!s.startsWith(QLatin1String("CustomItem_")))
        return 0;
    // The prefix is 11 characters long, so "CustomItem_2" leaves "2". A rest that is not a number
    // gives 0, the same answer as for other sections.
    const int n = s.mid(11).toInt();
    // The range keeps the index n - 1 used by the callers within 0 to 2: "CustomItem_4" is treated
    // like an ordinary section.
    return n >= 1 && n <= 3 ? n : 0;
}

// A row with an empty section stands for the flag gEwusPlatformaTestowa, which is not looked up in
// the key table. The key text of such a row is not read, so a second row without a section would
// be tied to the same flag.
bool JestFlagaTestowa(const WiazanieUstawienia& w)
{
    return !w.Sekcja || !*w.Sekcja;
}

}  // namespace

// Built on the first call and kept for the rest of the program, so references to its rows stay
// valid and the widgets can be matched again on each showing.
const std::vector<WiazanieUstawienia>& TabelaWiazan()
{
    static const std::vector<WiazanieUstawienia> t = ZbudujWiazania();
    return t;
}

// Null for the test flag, for the three custom statuses and for a row the key table does not know.
// Callers have to test the result; the constructor also uses it to find out which fields are
// secret.
const mir::KluczUstawienia* KluczWiazania(const WiazanieUstawienia& w)
{
    if (JestFlagaTestowa(w) || NumerWlasnego(w))
        return nullptr;
    return mir::ZnajdzKlucz(QString::fromLatin1(w.Sekcja), QString::fromLatin1(w.Klucz));
}

QVariant WartoscWiazania(const mir::CelUstawien& cel, const WiazanieUstawienia& w)
{
    // The same order of cases is used in UstawWartoscWiazania: test flag, custom status, key
    // table. The two functions must stay mirrored, or a value would be read from one place and
    // written to another.
    if (JestFlagaTestowa(w))
        return cel.U.gEwusPlatformaTestowa;
    if (const int n = NumerWlasnego(w)) {
        // Statuses are numbered from 1 in the table and from 0 in the list: "CustomItem_1" is
        // position 0.
        const RezCustomItem& r = cel.Wlasne.Pozycja(n - 1);
        // A key other than "Color" is taken as the name. The colour is passed as a signed number
        // because the loading code reads it with toInt and turns it back into quint32.
        if (qstrcmp(w.Klucz, "Color") == 0)
            return qint32(r.kolor);
        return r.nazwa;
    }
    const mir::KluczUstawienia* k = KluczWiazania(w);
    // An invalid QVariant reads as false, 0 or an empty text, so a control without a key is loaded
    // empty.
    return k ? mir::WartoscKlucza(cel, *k) : QVariant();
}

// The inverse of WartoscWiazania. It changes the settings in memory; it does not write the
// settings file itself.
void UstawWartoscWiazania(const mir::CelUstawien& cel, const WiazanieUstawienia& w, const QVariant& wartosc)
{
    if (JestFlagaTestowa(w)) {
        cel.U.gEwusPlatformaTestowa = wartosc.toBool();
        return;
    }
    if (const int n = NumerWlasnego(w)) {
        // A reference, so the assignment below changes the stored status and not a copy.
        RezCustomItem& r = cel.Wlasne.Pozycja(n - 1);
        if (qstrcmp(w.Klucz, "Color") == 0)
            r.kolor = quint32(wartosc.toInt());
        else
            r.nazwa = wartosc.toString();
        // Ends the case here, since KluczWiazania has no key for a custom status.
        return;
    }
    if (const mir::KluczUstawienia* k = KluczWiazania(w))
        mir::UstawWartoscKlucza(cel, *k, wartosc);
}

// The five texts ------------------------------------------------------------------------------

bool CzytajTekstZPliku(const QString& sciezka, QString& tekst)
{
    // On a failed read the caller's text is left as it was, which is what lets a memo keep its
    // built-in wording when there is no file yet.
    QByteArray b;
    if (!mir::CzytajPlikCaly(sciezka, b))
        return false;
    // A byte order mark settles the encoding. Without one the bytes are taken as UTF-8 or CP1250,
    // so texts saved in either encoding can be read.
    std::optional<QString> bom = mir::ZZnacznikiemBom(b);
    QString t = bom ? *bom : mir::ZUtf8LubCp1250(b);
    // The pairs must go before the single returns, or each Windows line end would become two
    // breaks. "a\r\nb\rc" ends as "a\nb\nc".
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    tekst = t;
    return true;
}

bool ZapiszTekstDoPliku(const QString& sciezka, const QString& tekst, QString* blad)
{
    // "a\nb\n" splits into "a", "b" and an empty part. The empty part is dropped below and the
    // file gets two lines. One such part is removed, so blank lines the user left before it are
    // kept.
    QStringList linie = tekst.split(QLatin1Char('\n'));
    // A memo whose text ends with a line break shows an empty last line that is not a line of its own.
    if (!linie.isEmpty() && linie.last().isEmpty())
        linie.removeLast();
    // Each line, the last one included, ends with CR LF, and the file has no byte order mark. An
    // empty memo gives no lines and so an empty file. Reading the file back and saving it again
    // gives the same bytes.
    QByteArray dane;
    for (const QString& l : linie) {
        dane += l.toUtf8();
        dane += "\r\n";
    }
    // The header and footer hold the office's name and address: for the owner only, also while written.
    return mir::ZapiszPlikCaly(sciezka, dane, blad);
}

}  // namespace ustawieniaokno

// Messages over the window ------------------------------------------------------------------------

class TFormUstawienia::KomunikatyOkna : public mir::PytaniaIKomunikaty {
public:
    // The window is passed on as the parent of the boxes. It is modal and stays on top, so a box
    // without that parent could open behind it.
    explicit KomunikatyOkna(QWidget* okno) : okno_(okno) {}
    void Pokaz(const QString& tekst) override
    {
        mir::PokazInformacje(okno_, tekst);
    }
    // The helper offers a cancel answer as well; the caller learns just whether the answer was
    // yes.
    bool ZapytajTak(const QString& tytul, const QString& pytanie) override
    {
        return mir::ZapytajTakNieAnuluj(okno_, tytul, pytanie);
    }

private:
    // Not owned. The window owns this object, so the pointer stays valid as long as the object
    // does.
    QWidget* okno_;
};

namespace {

// The names are used exactly as spelled, inside the data folder. Correcting a spelling would make
// the program miss the texts an office has already saved.
const char* const kPlikNaglowek = "nag.txt";
const char* const kPlikStopka = "stopka.txt";
const char* const kPlikBadaniaLab = "badaniaLab.txt";
const char* const kPlikNagRecepta = "nag_recpeta.txt";
const char* const kPlikAparaty = "aparty_kardiologiczne.txt";

// An empty result means that no data folder is set. Joining the name to an empty folder would
// point to some other place, so callers test for this: loading skips the file, saving reports it.
QString Sciezka(const char* plik)
{
    if (FolderDanych.isEmpty())
        return QString();
    return mir::DolaczDoFolderu(FolderDanych, QString::fromLatin1(plik));
}

// The margins and spacing equal those of the communication pages, which have a file-local helper
// of their own. A change of the look has to be made in both.
QGridLayout* Siatka(QWidget* w)
{
    auto* g = new QGridLayout(w);
    g->setContentsMargins(8, 8, 8, 8);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(4);
    return g;
}

QLabel* Etykieta(const QString& tekst, QWidget* rodzic)
{
    auto* l = new QLabel(tekst, rodzic);
    // Captions are shown letter for letter, even if they contain characters that Qt would take for
    // markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

QLabel* Nota(const QString& tekst, QWidget* rodzic)
{
    QLabel* l = Etykieta(tekst, rodzic);
    l->setWordWrap(true);
    return l;
}

// Used for the header and the footer. The settings keep the position: 0 left, 1 centre, 2 right,
// so the order is part of the stored format.
const QStringList& TrzyWyrownania()
{
    static const QStringList l = {QStringLiteral("Do lewej"), QStringLiteral("Do środka"), QStringLiteral("Do prawej")};
    return l;
}

}  // namespace

// The window -----------------------------------------------------------------------------------

TFormUstawienia::TFormUstawienia(QWidget* parent)
    : QDialog(parent), komunikatyOkna_(std::make_unique<KomunikatyOkna>(this))
{
    setObjectName(QStringLiteral("FormUstawienia"));
    setWindowTitle(QStringLiteral("Ustawienia"));
    // The system's own flags are replaced as a whole: fixed border, title and close button, and a
    // place above other windows. The fixed size itself is set at the end of the constructor.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    setModal(true);

    // Shared helper of LiczMD5. Like the timer it is a child of the window and is deleted with it.
    MD51 = new TMD5(this);
    MD51->setObjectName(QStringLiteral("MD51"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // 20 seconds: how long a generated code stays readable on the eWUŚ page.
    Timer1->setInterval(20000);
    Timer1->setSingleShot(false);
    connect(Timer1, &QTimer::timeout, this, &TFormUstawienia::Timer1Timer);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The page is made without a parent because addTab hands it to the tab widget. The order of
    // these calls is the order of the tabs; the code elsewhere finds a page by its widget, not by
    // its position.
    auto strona = [this](const char* nazwa, const QString& tytul) {
        auto* w = new QWidget;
        w->setObjectName(QString::fromLatin1(nazwa));
        PageControl1->addTab(w, tytul);
        return w;
    };
    TabSheetWydruk = strona("TabSheetWydruk", QStringLiteral("Nagłówki"));
    TabSheetRecepta = strona("TabSheetRecepta", QStringLiteral("Recepta"));
    TabSheet3 = strona("TabSheet3", QStringLiteral("Opcje wydruku"));
    TabSheet2 = strona("TabSheet2", QStringLiteral("Rejestracja"));
    TabSheetZdalna = strona("TabSheetZdalna", QStringLiteral("Badania lab."));
    TabSheet1 = strona("TabSheet1", QStringLiteral("Szablony wizyt"));
    TabSheetEtykiety = strona("TabSheetEtykiety", QStringLiteral("Inne"));
    TabSheetFaktura = strona("TabSheetFaktura", QStringLiteral("Integracja"));
    TabSheetPoczta = strona("TabSheetPoczta", QStringLiteral("Poczta elektroniczna"));
    TabSheetSMS = strona("TabSheetSMS", QStringLiteral("SMS"));
    TabSheetEwus = strona("TabSheetEwus", QStringLiteral("eWUŚ"));
    TabSheet4 = strona("TabSheet4", QStringLiteral("Tele Medycyna"));

    // The pages must exist before the builders run, and the builders must be finished before the
    // steps below: masking the secrets looks the fields up by name, the size is taken from the
    // finished layouts, and the texts go into the memos created here.
    ZbudujStroneNaglowki();
    ZbudujStroneRecepta();
    ZbudujStroneOpcjeWydruku();
    ZbudujStroneRejestracja();
    ZbudujStroneBadania();
    ZbudujStroneSzablony();
    ZbudujStroneInne();
    ZbudujStroneIntegracja();
    ZbudujStronePoczta();
    ZbudujStroneSMS();
    ZbudujStroneEwus();
    ZbudujStroneTeleMedycyna();

    // Passwords and keys are never shown as typed.
    for (const WiazanieUstawienia& w : TabelaWiazan()) {
        // Whether a field is secret comes from the key table, so a new secret setting is masked
        // without further work here. Rows without a key are passed over, and so are controls that
        // are not line edits.
        const mir::KluczUstawienia* k = KluczWiazania(w);
        if (k && k->Sekret)
            if (auto* e = findChild<QLineEdit*>(w.NazwaKontrolki()))
                e->setEchoMode(QLineEdit::Password);
    }

    Button1 = new QPushButton(QStringLiteral("Zapisz"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Zamknij"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Keeps Enter in a text field from saving or closing the window.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TFormUstawienia::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormUstawienia::Button2Click);

    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(Button1);
    przyciski->addWidget(Button2);
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(6, 6, 6, 6);
    uklad->addWidget(PageControl1, 1);
    uklad->addLayout(przyciski);
    // Twelve captions in Polish do not fit the original's width: the window grows until every tab shows
    // whole, with no scroll arrows, and no page is ever cut.
    PageControl1->setUsesScrollButtons(false);
    // Without eliding, the size hint of the tab bar is the width of the full captions, and the
    // width below depends on that.
    PageControl1->tabBar()->setElideMode(Qt::ElideNone);
    const QMargins m = uklad->contentsMargins();
    // The largest of three needs wins. Tabs of 900 with margins of 6 on each side give 900 + 12 +
    // 4 = 916, which beats 854. A page that needs more than that sets the width itself.
    const int szerokosc = std::max({854, PageControl1->tabBar()->sizeHint().width() + m.left() + m.right() + 4,
                                    uklad->totalMinimumSize().width()});
    // The size is fixed once. Whatever makes a page taller later, such as a control shown only
    // now, has to fit into it.
    setFixedSize(szerokosc, std::max(620, uklad->totalMinimumSize().height()));

    // The action handed over is the one of "Zamknij", so closing this way does not save.
    PolknijF10(this, [this] { Button2Click(); });

    // The five texts are read when the window is built. FormActivate refills the controls of the
    // table on each showing but does not touch these memos, so their edits stay in the window.
    WczytajTeksty();
    // -1 means that no page was asked for; FormActivate then opens the default one.
    ZadanaStrona = -1;
}

// Defined here and not in the header, because the unique_ptr member needs the complete
// KomunikatyOkna, and that class is defined in this file.
TFormUstawienia::~TFormUstawienia() = default;

// Messages of this window go through here. A replacement set in Komunikaty takes precedence, so
// the window can be driven without real message boxes; otherwise the window's own object answers.
mir::PytaniaIKomunikaty& TFormUstawienia::Pytania()
{
    return Komunikaty ? *Komunikaty : *komunikatyOkna_;
}

// As with the messages, a replacement is used when one is set, else the printer driver of the
// program.
mir::SterownikDrukarek& TFormUstawienia::Drukarki()
{
    return Sterownik ? *Sterownik : mir::Drukarki();
}

// Building the controls ---------------------------------------------------------------------------

QLineEdit* TFormUstawienia::Edycja(const char* nazwa, QWidget* rodzic)
{
    auto* e = new QLineEdit(rodzic);
    // The object name is how the table, and the handlers that show or hide controls, find this
    // field. It has to be unique inside the window, as findChild returns a single match.
    e->setObjectName(QString::fromLatin1(nazwa));
    UstawKlaseVcl(e, QStringLiteral("TAdvEdit"));
    return e;
}

QLineEdit* TFormUstawienia::EdycjaLiczby(const char* nazwa, QWidget* rodzic)
{
    QLineEdit* e = Edycja(nazwa, rodzic);
    // Up to nine digits: 999999999 still fits an int, so toInt in ZapiszKontrolki cannot overflow
    // on typed input. An empty field is allowed and is saved as 0. The validator belongs to the
    // field and is deleted with it.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), e));
    e->setMaximumWidth(90);
    return e;
}

QCheckBox* TFormUstawienia::Znacznik(const char* nazwa, const QString& tekst, QWidget* rodzic)
{
    auto* c = new QCheckBox(tekst, rodzic);
    c->setObjectName(QString::fromLatin1(nazwa));
    return c;
}

// A closed list for settings stored by position. For values that may be missing from the list,
// ListaEdytowalna is the one to use.
QComboBox* TFormUstawienia::Lista(const char* nazwa, const QStringList& pozycje, QWidget* rodzic)
{
    auto* c = new QComboBox(rodzic);
    c->setObjectName(QString::fromLatin1(nazwa));
    c->addItems(pozycje);
    return c;
}

RozwijanaLista* TFormUstawienia::ListaEdytowalna(const char* nazwa, const QStringList& pozycje, QWidget* rodzic)
{
    auto* c = new RozwijanaLista(rodzic);
    c->setObjectName(QString::fromLatin1(nazwa));
    c->setEditable(true);
    // Enter in the edit line would otherwise add the typed text to the entries.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(pozycje);
    // Nothing is chosen at first, so the box does not suggest a value the settings do not hold.
    c->setCurrentIndex(-1);
    return c;
}

QPushButton* TFormUstawienia::PanelKoloru(const char* nazwa, QWidget* rodzic)
{
    auto* p = new QPushButton(rodzic);
    p->setObjectName(QString::fromLatin1(nazwa));
    UstawKlaseVcl(p, QStringLiteral("TPanel"));
    p->setFixedSize(60, 24);
    p->setAutoDefault(false);
    p->setAutoFillBackground(true);
    // The colour buttons share one handler, which finds out from sender() which of them was
    // clicked.
    connect(p, &QPushButton::clicked, this, &TFormUstawienia::Panel3Click);
    UstawKolorPanelu(p, clWhite);
    return p;
}

// The property holds the colour that gets saved, and the style sheet just paints it. Change a
// colour through this method, so that what the user sees and what ZapiszKontrolki reads stay the
// same.
void TFormUstawienia::UstawKolorPanelu(QPushButton* panel, quint32 kolor)
{
    panel->setProperty("Kolor", kolor);
    const QColor c = KolorQt(kolor);
    // A value with no valid Qt colour leaves the button unpainted, but the number is kept in the
    // property and saved as it was.
    panel->setStyleSheet(c.isValid() ? QStringLiteral("background-color: %1; border: 1px solid gray;").arg(c.name())
                                     : QString());
}

// Wraps a line edit and a "..." button in one widget and returns the wrapper for the layout. The
// edit must already have its final parent, since the wrapper is placed there before the edit moves
// into it. It keeps its object name, so the table still finds it.
QWidget* TFormUstawienia::PolePliku(QLineEdit* edycja, const QString& filtr, bool folder)
{
    auto* w = new QWidget(edycja->parentWidget());
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    edycja->setParent(w);
    h->addWidget(edycja, 1);
    auto* b = new QToolButton(w);
    b->setObjectName(edycja->objectName() + QStringLiteral("Wybierz"));
    b->setText(QStringLiteral("..."));
    h->addWidget(b);
    // The line edit is captured as a pointer and lives in the same wrapper as the button, so it
    // exists whenever the button can be clicked. The filter and the folder flag are copied.
    connect(b, &QToolButton::clicked, this, [this, edycja, filtr, folder] {
        QString wybrany;
        if (folder) {
            wybrany = QFileDialog::getExistingDirectory(this, QString(), edycja->text());
        } else {
            // The dialog starts in the folder of the file already entered. Cancelling gives an
            // empty text, and the field then keeps its value.
            wybrany = QFileDialog::getOpenFileName(this, QString(), QFileInfo(edycja->text()).path(), filtr);
            if (!wybrany.isEmpty() && !QFileInfo(wybrany).isFile())
                wybrany.clear();  // the chosen file must exist
        }
        if (!wybrany.isEmpty())
            edycja->setText(wybrany);
    });
    return w;
}

// The placeholder and the tip only explain the accepted form. The check itself is made in
// SprawdzHosty on saving, and a field built here takes part in it only when listed there.
QLineEdit* TFormUstawienia::PoleHosta(const char* nazwa, QWidget* rodzic)
{
    QLineEdit* e = Edycja(nazwa, rodzic);
    e->setPlaceholderText(QStringLiteral("np. serwer.example.pl lub https://serwer.example.pl:8443/"));
    e->setToolTip(mir::kPostacHosta);
    return e;
}

// Returns the wrapper and not the line edit; the name is on the edit inside it.
QWidget* TFormUstawienia::PolePlikuCA(const char* nazwa, QWidget* rodzic)
{
    QLineEdit* e = Edycja(nazwa, rodzic);
    e->setPlaceholderText(QStringLiteral("puste: tylko systemowy magazyn certyfikatów"));
    return PolePliku(e, QStringLiteral("Certyfikaty PEM (*.pem *.crt *.cer);;Wszystkie pliki (*)"), false);
}

QPlainTextEdit* TFormUstawienia::Memo(const char* nazwa, const QString& tekst, QWidget* rodzic)
{
    auto* m = new QPlainTextEdit(rodzic);
    m->setObjectName(QString::fromLatin1(nazwa));
    UstawKlaseVcl(m, QStringLiteral("TMemo"));
    // Each line of the memo becomes a line of the text file and of the printout, so lines are
    // shown unbroken.
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The built-in wording, shown until WczytajTeksty finds a file to replace it. It is written
    // out like any other text when the user saves.
    m->setPlainText(tekst);
    return m;
}

void TFormUstawienia::ZbudujStroneNaglowki()
{
    auto* s = new QVBoxLayout(TabSheetWydruk);

    auto* g1 = new QGroupBox(QStringLiteral("  Nagłówek  "), TabSheetWydruk);
    auto* s1 = Siatka(g1);
    // The line breaks in this text matter: LinieNaglowka hands the header on line by line.
    MemoNaglowek = Memo("MemoNaglowek",
                        QStringLiteral("[Nazwa]\n[Adres] \n[Telefon]\n[Strona internetowa, Adres e-mail] \n"
                                       "(dane można zmienić w ustawieniach programu) "),
                        g1);
    s1->addWidget(Etykieta(QStringLiteral("Treść"), g1), 0, 0, Qt::AlignTop);
    s1->addWidget(MemoNaglowek, 0, 1, 1, 4);
    s1->addWidget(Nota(QStringLiteral("Uwaga! Jeżeli powyższe pole będzie puste, to treść zostanie pobrana z "
                                      "nagłówka stanowiska"),
                       g1),
                  1, 1, 1, 4);
    s1->addWidget(Etykieta(QStringLiteral("Wyrównanie"), g1), 2, 0);
    s1->addWidget(Lista("AdvComboBoxWyrownanie", TrzyWyrownania(), g1), 2, 1);
    s1->addWidget(Etykieta(QStringLiteral("Logo (JPEG)"), g1), 3, 0);
    QLineEdit* logo = Edycja("AdvEditLog", g1);
    // The name is set only by choosing a picture, which copies it into the data folder.
    logo->setReadOnly(true);
    s1->addWidget(logo, 3, 1, 1, 2);
    auto* b3 = new QPushButton(QStringLiteral("Wstaw / Zmień"), g1);
    b3->setObjectName(QStringLiteral("Button3"));
    b3->setAutoDefault(false);
    auto* b4 = new QPushButton(QStringLiteral("Usuń"), g1);
    b4->setObjectName(QStringLiteral("Button4"));
    b4->setAutoDefault(false);
    // Both buttons change just the name in the field beside them. The setting follows on "Zapisz".
    connect(b3, &QPushButton::clicked, this, &TFormUstawienia::Button3Click);
    connect(b4, &QPushButton::clicked, this, &TFormUstawienia::Button4Click);
    s1->addWidget(b3, 3, 3);
    s1->addWidget(b4, 3, 4);
    s1->addWidget(Etykieta(QStringLiteral("Skaluj do szerokości (0 - bez skalowania)"), g1), 4, 0, 1, 2);
    s1->addWidget(EdycjaLiczby("AdvEditSkalowanieLogo", g1), 4, 2);
    s1->addWidget(Etykieta(QStringLiteral("Układ"), g1), 5, 0);
    // Stored by position: 0 puts the logo above, 1 to the left of the header.
    s1->addWidget(Lista("AdvComboBoxUkladNaglowka",
                        {QStringLiteral("Logo nad [nagłówek mirovelu i/lub nagłówek stanowiska]"),
                         QStringLiteral("Logo z lewej strony [nagłówek mirovelu albo nagłówek stanowiska]")},
                        g1),
                  5, 1, 1, 4);
    s1->addWidget(Znacznik("CheckBoxLiniaPodNaglowkiem", QStringLiteral("Dodaj linię podkreślającą nagłówek"), g1), 6,
                  1, 1, 4);
    s1->setColumnStretch(1, 1);
    s->addWidget(g1, 3);

    auto* g2 = new QGroupBox(QStringLiteral("   Stopka  "), TabSheetWydruk);
    auto* s2 = Siatka(g2);
    MemoStopkaUser = Memo("MemoStopkaUser",
                          QStringLiteral("Stopka wydruku [treść można zmienić w ustawieniach programu]"), g2);
    s2->addWidget(Etykieta(QStringLiteral("Treść"), g2), 0, 0, Qt::AlignTop);
    s2->addWidget(MemoStopkaUser, 0, 1, 1, 3);
    s2->addWidget(Etykieta(QStringLiteral("Wyrównanie"), g2), 1, 0);
    s2->addWidget(Lista("AdvComboBoxStopka", TrzyWyrownania(), g2), 1, 1);
    s2->addWidget(Etykieta(QStringLiteral("Wysokość [mm]"), g2), 1, 2, Qt::AlignRight);
    // The field accepts less than 10, but FormActivate and Zapisz raise the setting to 10: 5 typed
    // here is stored as 10.
    s2->addWidget(EdycjaLiczby("MemoStopkaUserWysokosc", g2), 1, 3);
    s2->setColumnStretch(1, 1);
    s->addWidget(g2, 2);
}

void TFormUstawienia::ZbudujStroneRecepta()
{
    // The grid has a caption column and one column for each of the three print layouts. The table
    // stores a separate key for each cell, so a new row here needs three names and three table
    // rows.
    auto* s = new QVBoxLayout(TabSheetRecepta);
    auto* g = new QGroupBox(QStringLiteral("Ustawienia wydruku recepty.  Wartości należy podać w [mm]"), TabSheetRecepta);
    auto* siatka = Siatka(g);
    siatka->addWidget(Etykieta(QStringLiteral("Ustawienia wydruku #1"), g), 0, 1);
    siatka->addWidget(Etykieta(QStringLiteral("Ustawienia wydruku #2"), g), 0, 2);
    siatka->addWidget(Etykieta(QStringLiteral("Ustawienia wydruku #3"), g), 0, 3);
    struct Wiersz {
        // Decoded with fromUtf8, since the captions contain Polish letters.
        const char* podpis;
        // One field name for each layout; the name at index k goes to column k + 1.
        const char* nazwy[3];
    };
    const Wiersz liczby[] = {
        {"Pozycja [Y] Nagłówek", {"AdvEditNaglowek", "AdvEditNaglowek1", "AdvEditNaglowek2"}},
        {"Pozycja [Y] dane pacjenta", {"AdvEditReceptaAdres", "AdvEditReceptaAdres1", "AdvEditReceptaAdres2"}},
        {"Pozycja [Y] treść recepty", {"AdvEditReceptaLeki", "AdvEditReceptaLeki1", "AdvEditReceptaLeki2"}},
        {"Pozycja [Y] data wystaw.", {"AdvEditData", "AdvEditData1", "AdvEditData2"}},
        {"Pozycja [Y] data realizacji", {"AdvEditDataRealizacji", "AdvEditDataRealizacji1", "AdvEditDataRealizacji2"}},
        {"Margines [X] z lewej strony", {"AdvEditReceptaLeft", "AdvEditReceptaLeft1", "AdvEditReceptaLeft2"}},
        {"Pozycja [X] (Oddz., Odpł.)", {"AdvEditMarginesOd", "AdvEditMarginesOd1", "AdvEditMarginesOd2"}},
        {"Pozycja [Y] Oddział NFZ", {"AdvEditOddzial", "AdvEditOddzial1", "AdvEditOddzial2"}},
        {"Pozycja [Y] Uprawnienia", {"AdvEditUprawnienia", "AdvEditUprawnienia1", "AdvEditUprawnienia2"}},
        {"Wysokość Ch. przewle.", {"AdvEdit1Choroby", "AdvEdit1Choroby1", "AdvEdit1Choroby2"}},
    };
    // Row 0 holds the three column headings.
    int r = 1;
    for (const Wiersz& w : liczby) {
        QLabel* podpis = Etykieta(QString::fromUtf8(w.podpis), g);
        siatka->addWidget(podpis, r, 0);
        // The last row is built and then hidden. Its fields still take part in loading and saving,
        // so the stored values survive. The text is compared with qstrcmp, because comparing the
        // pointers would say nothing about the names.
        const bool ukryty = qstrcmp(w.nazwy[0], "AdvEdit1Choroby") == 0;
        podpis->setHidden(ukryty);
        for (int k = 0; k < 3; ++k) {
            QLineEdit* e = EdycjaLiczby(w.nazwy[k], g);
            e->setHidden(ukryty);
            siatka->addWidget(e, r, k + 1);
        }
        ++r;
    }
    // The ten rows above leave r at 11, so printers go to row 11, trays to 12 and the orientation
    // to 13. The order of the names must match kDrukarki and kPodajniki, which the handlers index
    // by layout.
    const char* drukarki[3] = {"AdvComboBoxReceptaDrukarka", "AdvComboBoxReceptaDrukarka1", "AdvComboBoxReceptaDrukarka2"};
    const char* podajniki[3] = {"AdvComboBoxReceptaDrukarkaPodajnik", "AdvComboBoxReceptaDrukarkaPodajnik1",
                                "AdvComboBoxReceptaDrukarkaPodajnik2"};
    const char* uklady[3] = {"CheckBoxUkladPionowy", "CheckBoxUkladPionowy1", "CheckBoxUkladPionowy2"};
    siatka->addWidget(Etykieta(QStringLiteral("Domyślna drukarka"), g), r, 0);
    siatka->addWidget(Etykieta(QStringLiteral("Podajnik"), g), r + 1, 0);
    siatka->addWidget(Etykieta(QStringLiteral("Układ pionowy"), g), r + 2, 0);
    for (int k = 0; k < 3; ++k) {
        // Left empty here. The list is read from the system when the user opens it, and until then
        // the box shows the stored name.
        RozwijanaLista* d = ListaEdytowalna(drukarki[k], {}, g);
        connect(d, &RozwijanaLista::Rozwijanie, this, &TFormUstawienia::AdvComboBoxReceptaDrukarkaDropDown);
        // Only the user's change of the printer empties the tray: loading the settings must not.
        auto zmiana = [this, k] {
            if (k == 0)
                AdvComboBoxReceptaDrukarkaChange();
            else if (k == 1)
                AdvComboBoxReceptaDrukarka1Change();
            else
                AdvComboBoxReceptaDrukarka2Change();
        };
        // Two signals, as each covers one way of changing the printer: textEdited for typing,
        // textActivated for picking an entry. Neither is emitted by setEditText, which loading
        // uses.
        connect(d->lineEdit(), &QLineEdit::textEdited, this, zmiana);
        connect(d, &QComboBox::textActivated, this, zmiana);
        siatka->addWidget(d, r, k + 1);
        RozwijanaLista* p = ListaEdytowalna(podajniki[k], {}, g);
        // The layout number from 1 to 3. The three tray lists share a handler, which reads the
        // number from here; 0 is left to mean that there is none.
        UstawTag(p, k + 1);
        connect(p, &RozwijanaLista::Rozwijanie, this, &TFormUstawienia::AdvComboBoxReceptaDrukarkaPodajnikDropDown);
        siatka->addWidget(p, r + 1, k + 1);
        siatka->addWidget(Znacznik(uklady[k], QString(), g), r + 2, k + 1);
    }
    for (int k = 1; k <= 3; ++k)
        siatka->setColumnStretch(k, 1);
    s->addWidget(g);

    auto* dol = new QGridLayout;
    dol->addWidget(Znacznik("CheckBoxPokazNapisPESEL", QStringLiteral("Drukuj napis PESEL na recepcie"), TabSheetRecepta),
                   0, 0, 1, 4);
    dol->addWidget(Znacznik("CheckBoxUkrywajPoziomOdplatnosci",
                            QStringLiteral("Nie drukuj na recepcie poziomu odpłatności gdy wynosi on 100%"),
                            TabSheetRecepta),
                   1, 0, 1, 4);
    QCheckBox* zmien = Znacznik("CheckBoxZmienParametryRecepty", QStringLiteral("Ustaw rozmiar papieru recepty na"),
                                TabSheetRecepta);
    // The handler hides the two sizes together with their labels, which is why the labels below
    // get names.
    connect(zmien, &QCheckBox::toggled, this, &TFormUstawienia::CheckBoxZmienParametryReceptyClick);
    dol->addWidget(zmien, 2, 0);
    auto* lw = Etykieta(QStringLiteral("Szerokość recepty"), TabSheetRecepta);
    lw->setObjectName(QStringLiteral("LabelSzerokoscPapieru"));
    auto* lh = Etykieta(QStringLiteral("Wysokość recepty"), TabSheetRecepta);
    lh->setObjectName(QStringLiteral("LabelWysokoscPapieru"));
    dol->addWidget(lw, 2, 1);
    dol->addWidget(EdycjaLiczby("AdvEditSzerokoscPapieru", TabSheetRecepta), 2, 2);
    dol->addWidget(lh, 2, 3);
    dol->addWidget(EdycjaLiczby("AdvEditWysokoscPapieru", TabSheetRecepta), 2, 4);
    dol->setColumnStretch(5, 1);
    s->addLayout(dol);

    auto* gn = new QGroupBox(QStringLiteral(" Nagłówek recepty "), TabSheetRecepta);
    auto* sn = new QVBoxLayout(gn);
    // Sample text for a new office. PodajNaglowekRecepty returns what stands in this memo.
    MemoNagRecepta = Memo("MemoNagRecepta",
                          QStringLiteral("Gabinet Lekarski\nlek. med. Imię Nazwisko\n00-000 Miejscowość, ul. Ulica 1\n"
                                         "NIP: 000-000-00-00, REGON: 000000000\nIdentyfikator: 000000000000"),
                          gn);
    sn->addWidget(MemoNagRecepta);
    s->addWidget(gn, 1);
}

// The options come from one array: an entry there gives a box and a place on the page, and a row
// in TabelaWiazan gives it a setting. Both are needed for a new option.
void TFormUstawienia::ZbudujStroneOpcjeWydruku()
{
    // Twenty-seven options are taller than the window on a small screen: they scroll inside the page.
    auto* przewijanie = new QScrollArea(TabSheet3);
    przewijanie->setObjectName(QStringLiteral("TabSheet3Przewijanie"));
    przewijanie->setFrameShape(QFrame::NoFrame);
    // Makes the inner widget follow the width of the area, so the options use the whole page and
    // just the height scrolls.
    przewijanie->setWidgetResizable(true);
    auto* opcje = new QWidget;
    opcje->setObjectName(QStringLiteral("TabSheet3Opcje"));
    // The area becomes the owner of the widget, which is why it is created without a parent.
    przewijanie->setWidget(opcje);
    auto* strona = new QVBoxLayout(TabSheet3);
    strona->setContentsMargins(0, 0, 0, 0);
    strona->addWidget(przewijanie);
    auto* s = Siatka(opcje);
    s->setVerticalSpacing(2);
    struct Pole {
        const char* nazwa;
        const char* tekst;
    };
    const Pole pola[] = {
        {"CheckBoxPokazPesel", "Pokaż numer PESEL na opisie badania"},
        {"CheckBoxPokazPole1", "Pokaż na opisie badania zawartość pola [Pole1] /jeżeli jest wypełnione/"},
        {"CheckBoxDrukujPelneKodyICD10", "Pokaż na opisie badania pełne nazwy rozpoznań"},
        {"CheckBoxPokazDaneWNaglowku", "Pokaż dane pacjenta w nagłówku raportu (opis badania, karta pacjenta)"},
        {"CheckBoxPokazNaglowekNaSkierowanieSzpital", "Pokaż nagłówek mirovelu na skierowaniu do szpitala"},
        {"CheckBoxGenDocNaglowek", "Generuj nagłówek do dokumentu DOC (nazwisko i imię pacjenta oraz PESEL)"},
        {"CheckBoxNumerStronyStopka", "Pokaż numer strony w stopce wydruku"},
        {"CheckBoxPodgladDoc", "Podgląd wydruku generuj do dokumentu DOC"},
        {"CheckBoxUkryjLinieKartaPacjenta", "Ukryj linie podziału wierszy na wydruku Karta pacjenta"},
        {"CheckBoxZaleceniaJakOpis", "Drukuj zalecenia tak jak opis badania"},
        {"CheckBoxZaleceniaReceptaDodajIloscOpakowan",
         "Podczas przepisywania leków do zaleceń dodaj informację o ilości opakowań"},
        {"CheckBoxICD10Kopiuj", "Automatycznie kopiuj nazwy kodów ICD-10 do pola Rozpoznanie kliniczne"},
        {"CheckBoxgRKKopiuj",
         "Przenoś do druków (skierowania) oprócz kodu ICD10 także zawartość pola Rozpoznanie kliniczne"},
        {"CheckBoxPokazAdres", "Pokaż adres pacjenta na opisie badania"},
        {"CheckBoxPokazNumerKarty", "Pokaż numer karty pacjenta na opisie badania"},
        {"CheckBoxZapisujJakoPDF",
         "Po wydruku proponuj zapisanie dokumentu jako pliku PDF (plik PDF zostanie dołączony do danych wizyty)"},
        {"CheckBoxZapisujJakoPDFZalecenia", "Dotyczy także zaleceń"},
        {"CheckBoxZapisujJakoPDFOpis", "Dotyczy także opisu wizyty"},
        {"CheckBoxZapisujJakoPDFAutomatycznie", "Nie wyświetlaj pytania tylko twórz plik automatycznie"},
        {"CheckBoxPrzenosLekiDoZalecen", "Przenoś przepisane leki do pola Zalecenia"},
        {"CheckBoxPokazOznaczeniePlci", "Pokaż oznaczenie płci na opisie badania"},
        {"CheckBoxOpisBadaniaWiekszaCzcionka", "Drukuj opis badania i zalecenia czcionką 12  zamiast 10"},
        {"CheckBoxPrzenosDoSkierowanOpisBadania", "Przenoś do druków (skierowania) zawartość pola opis"},
        {"CheckBoxZaleceniaAddRozpoznania",
         "Dodaj do wydruku zaleceń zawartość pól Rozpoznanie i Rozpoznanie kliniczne"},
        {"CheckBoxPokazTelefonNaOpisieBadania", "Pokaż numer telefonu na opisie badania"},
        {"CheckBoxAutomatycznieAktualizujZaleceniaRecepta",
         "Automatycznie aktualizuj pole Zalecenia podczas modyfikacji pól Recepta #1 - #4"},
    };
    int r = 0;
    for (const Pole& p : pola) {
        QCheckBox* c = Znacznik(p.nazwa, QString::fromUtf8(p.tekst), opcje);
        s->addWidget(c, r++, 0, 1, 3);
        // The note takes a row of its own directly under its option, so r moves twice for this
        // entry.
        if (qstrcmp(p.nazwa, "CheckBoxZaleceniaJakOpis") == 0)
            s->addWidget(Nota(QStringLiteral("UWAGA! Gdy opcja będzie wyłączona, to zalecenia drukowane będą jak "
                                             "recepta"),
                              opcje),
                         r++, 0, 1, 3);
        if (qstrcmp(p.nazwa, "CheckBoxZapisujJakoPDF") == 0)
            connect(c, &QCheckBox::toggled, this, &TFormUstawienia::CheckBoxZapisujJakoPDFClick);
    }
    // Here r is the first row after the options and their note. The width goes into it, and the
    // stretch goes to the empty row below.
    s->addWidget(Etykieta(QStringLiteral("Szerokość zdjęcia"), opcje), r, 0);
    s->addWidget(EdycjaLiczby("AdvEditSzerokoscZdjecia", opcje), r, 1);
    s->addWidget(Nota(QStringLiteral("(szerokość zdjęcia na wydruku /jeżeli zero to zdjęcia nie będą skalowane/)"),
                      opcje),
                 r, 2);
    s->setColumnStretch(2, 1);
    s->setRowStretch(r + 1, 1);
}

void TFormUstawienia::ZbudujStroneRejestracja()
{
    auto* s = new QVBoxLayout(TabSheet2);
    auto* g = new QGroupBox(QStringLiteral("  Kolory statusów rezerwacji  "), TabSheet2);
    auto* sg = Siatka(g);
    // The fixed statuses. Their captions are not settings; just the colours are stored.
    const std::pair<const char*, const char*> stale[] = {
        {"Panel3", "Nowa"}, {"Panel4", "Potwierdzona"}, {"Panel5", "Zakończona"},
        {"Panel7", "Notatka / blokada"}, {"Panel8", "Zapłacona"}};
    int r = 0;
    for (const auto& [nazwa, podpis] : stale) {
        sg->addWidget(PanelKoloru(nazwa, g), r, 0);
        sg->addWidget(Etykieta(QString::fromUtf8(podpis), g), r, 1);
        ++r;
    }
    const char* panele[3] = {"PanelCustom1", "PanelCustom2", "PanelCustom3"};
    const char* nazwy[3] = {"AdvEditCustom1", "AdvEditCustom2", "AdvEditCustom3"};
    // The three custom statuses stand in columns 2 and 3, beside the first three fixed ones, so
    // they reuse rows 0 to 2 and leave r alone. Each has a colour and a name, stored in its own
    // section CustomItem_1 to CustomItem_3.
    for (int i = 0; i < 3; ++i) {
        sg->addWidget(PanelKoloru(panele[i], g), i, 2);
        QLineEdit* e = Edycja(nazwy[i], g);
        e->setToolTip(QStringLiteral("Własna nazwa statusu"));
        sg->addWidget(e, i, 3);
    }
    sg->setColumnStretch(3, 1);
    s->addWidget(g);

    auto* gz = new QGroupBox(QStringLiteral(" Informacje o zdalnej rejestracji "), TabSheet2);
    auto* sz = Siatka(gz);
    sz->addWidget(Etykieta(QStringLiteral("Nazwa bazy danych"), gz), 0, 0);
    sz->addWidget(PolePliku(Edycja("AdvFileNameEditNazwaBazy", gz), QStringLiteral("Baza danych (*.db)"), false), 0, 1);
    sz->addWidget(Etykieta(QStringLiteral("Nazwa stanowiska"), gz), 1, 0);
    // The names come from the database in the field above and are read when the list is opened, so
    // that field has to be filled first.
    RozwijanaLista* st = ListaEdytowalna("AdvComboBoxNazwaStanowiska", {}, gz);
    connect(st, &RozwijanaLista::Rozwijanie, this, &TFormUstawienia::AdvComboBoxNazwaStanowiskaDropDown);
    sz->addWidget(st, 1, 1);
    sz->setColumnStretch(1, 1);
    s->addWidget(gz);

    // The booking service's address and the authority that signed its certificate are the office's to set.
    auto* gn = new QGroupBox(QStringLiteral(" Rezerwacje online (Nakiedy) "), TabSheet2);
    gn->setObjectName(QStringLiteral("GroupBoxRezerwacjeOnline"));
    auto* sn = Siatka(gn);
    // A plain field and not one from PoleHosta: this is a full address, and SprawdzHosty does not
    // check it.
    QLineEdit* adres = Edycja("AdvEditNakiedyAdres", gn);
    adres->setPlaceholderText(QStringLiteral("https://rezerwacje.example.pl"));
    sn->addWidget(Etykieta(mir::PoleAdresuRezerwacjiOnline, gn), 0, 0);
    sn->addWidget(adres, 0, 1);
    sn->addWidget(Etykieta(mir::PolePlikuCARezerwacjiOnline, gn), 1, 0);
    sn->addWidget(PolePlikuCA("AdvFileNameEditNakiedyPlikCA", gn), 1, 1);
    sn->setColumnStretch(1, 1);
    s->addWidget(gn);

    auto* h = new QHBoxLayout;
    h->addWidget(Etykieta(QStringLiteral("Domyślna nazwa usługi"), TabSheet2));
    h->addWidget(Edycja("AdvEditDomyslnaUsluga", TabSheet2), 1);
    s->addLayout(h);
    s->addStretch();
}

void TFormUstawienia::ZbudujStroneBadania()
{
    auto* s = new QVBoxLayout(TabSheetZdalna);
    auto* g = new QGroupBox(QStringLiteral("Lista dodatkowych badań laboratoryjnych "), TabSheetZdalna);
    auto* sg = new QVBoxLayout(g);
    // Has no built-in wording, so it stays empty until its file exists. The note below tells the
    // user to add entries only at the end of the list.
    MemoBadaniaLabDodatkowe = Memo("MemoBadaniaLabDodatkowe", QString(), g);
    sg->addWidget(MemoBadaniaLabDodatkowe);
    sg->addWidget(Nota(QStringLiteral("Nie wolno zmieniać kolejności na liście lub usuwać pozycji. Można tylko "
                                      "dodawać nowe pozycje."),
                       g));
    s->addWidget(g);
}

void TFormUstawienia::ZbudujStroneSzablony()
{
    auto* s = new QVBoxLayout(TabSheet1);
    const char* tytuly[5] = {"  Szablon wizyty (typ 1)  ", "  Szablon wizyty (typ 2)  ",
                             "  Szablon ginekologiczno położniczy ", "  Szablon kosmetyczny ",
                             "  Konsultacja telefoniczna "};
    // Counts from 1, because the number becomes part of the object names and the keys: 3 gives
    // CheckBoxSzablon3, tied to WizytaPokaz_3. The title is taken from index i - 1.
    for (int i = 1; i <= 5; ++i) {
        auto* g = new QGroupBox(QString::fromUtf8(tytuly[i - 1]), TabSheet1);
        g->setObjectName(QStringLiteral("GroupBoxSzablon%1").arg(i));
        auto* sg = Siatka(g);
        // The three byte arrays keep the names alive for the calls below, which take a plain
        // pointer and copy the text into the object name.
        const QByteArray c = "CheckBoxSzablon" + QByteArray::number(i);
        const QByteArray m = "WizytaNazaSzablonu" + QByteArray::number(i);
        const QByteArray n = "AdvEditDomyslnaNazwaWizyty" + QByteArray::number(i);
        sg->addWidget(Znacznik(c.constData(), QStringLiteral("Pokaż w menu"), g), 0, 0);
        sg->addWidget(Etykieta(QStringLiteral("Nazwa w menu"), g), 0, 1);
        sg->addWidget(Edycja(m.constData(), g), 0, 2);
        sg->addWidget(Etykieta(QStringLiteral("Domyślna nazwa dla wizyt tego typu"), g), 1, 1);
        sg->addWidget(Edycja(n.constData(), g), 1, 2);
        sg->setColumnStretch(2, 1);
        s->addWidget(g);
        if (i == 5) {
            grupaSzablon5_ = g;
            g->setHidden(true);  // filled and saved all the same
        }
    }
    s->addStretch();
}

void TFormUstawienia::ZbudujStroneInne()
{
    auto* s = new QVBoxLayout(TabSheetEtykiety);
    auto* gora = new QHBoxLayout;

    auto* ge = new QGroupBox(QStringLiteral("  Etykiety  "), TabSheetEtykiety);
    auto* se = Siatka(ge);
    // The numbers in the names do not follow the captions: "Atrybut #2" is AdvEdit3 and "Atrybut
    // #3" is AdvEdit2. The table is written to match, with AdvEdit3 as NazwaPole2 and AdvEdit2 as
    // NazwaOpisPole1, so swapping the names here would swap stored values.
    const std::pair<const char*, const char*> etykiety[] = {
        {"AdvEdit1", "Atrybut #1"}, {"AdvEdit3", "Atrybut #2"}, {"AdvEdit2", "Atrybut #3"}, {"AdvEdit4", "Atrybut #4"}};
    int r = 0;
    for (const auto& [nazwa, podpis] : etykiety) {
        se->addWidget(Etykieta(QString::fromUtf8(podpis), ge), r, 0);
        se->addWidget(Edycja(nazwa, ge), r, 1);
        ++r;
    }
    se->setRowStretch(r, 1);
    gora->addWidget(ge, 1);

    auto* gw = new QGroupBox(QStringLiteral("  Wartości domyślne  "), TabSheetEtykiety);
    auto* sw = Siatka(gw);
    // The counter starts again for each of the three grids on this page. The lambda below holds it
    // by reference and writes to the second grid, so it must not be used once r counts rows of the
    // third.
    r = 0;
    auto wiersz = [&](const QString& podpis, QWidget* w) {
        sw->addWidget(Etykieta(podpis, gw), r, 0);
        sw->addWidget(w, r, 1);
        ++r;
    };
    wiersz(QStringLiteral("Domyślna miejscowość"), Edycja("AdvEditMiejscowosc", gw));
    wiersz(QStringLiteral("Domyślny numer Oddziału NFZ"), Edycja("AdvEditKodNFZ", gw));
    wiersz(QStringLiteral("Program do edycji zdjęć"), Edycja("AdvEditProgramEdycjaZdjec", gw));
    wiersz(QStringLiteral("Folder ze zdjęciami (np. z USG)"),
           PolePliku(Edycja("AdvDirectoryEditFolderZdjecia", gw), QString(), true));
    sw->addWidget(Znacznik("CheckBoxUsunZdjecie", QStringLiteral("Usuń zdjęcie po wczytaniu do programu"), gw), r++, 1);
    wiersz(QStringLiteral("Domyślna nazwa poradni"), Edycja("AdvEditNazwaPoradni", gw));
    sw->addWidget(Etykieta(QStringLiteral("Nazwy aparatów [badania kardiologiczne]"), gw), r, 0, Qt::AlignTop);
    MemoAparaty = Memo("MemoAparaty",
                       QStringLiteral("GE Vivid Dimension M3S, M4S, 3V, 10L, 9L, 6T\n"
                                      "GE VIVID Expert- głowice M3S, 3V, 10L, 9L\n"
                                      "HP Sonos 5500- głowice 3S, 4S, 11-3L, L5040"),
                       gw);
    // Keeps the memo at about the height of its few lines, as the column beside it holds many more
    // fields.
    MemoAparaty->setMaximumHeight(70);
    sw->addWidget(MemoAparaty, r++, 1);
    wiersz(QStringLiteral("Nazwa karty Zdjęcia"), Edycja("AdvEditZdjeciaNazwaZakladki", gw));
    sw->addWidget(Znacznik("CheckBoxKopiujPeselPodczasDodawaniaZdjec",
                           QStringLiteral("Podczas dodawania zdjęć do wizyty skopiuj numer PESEL do schowka"), gw),
                  r++, 0, 1, 2);
    sw->setColumnStretch(1, 1);
    gora->addWidget(gw, 2);
    s->addLayout(gora);

    auto* go = new QGroupBox(QStringLiteral("  Obsługa programu  "), TabSheetEtykiety);
    auto* so = Siatka(go);
    r = 0;
    so->addWidget(Znacznik("CheckBoxAutoSlownik",
                           QStringLiteral("Podwójne kliknięcie w polu /opis badania, zalecenia, recepta/ "
                                          "automatycznie pokazuje słownik"),
                           go),
                  r++, 0, 1, 3);
    so->addWidget(Znacznik("CheckBoxCheckAutoAkt", QStringLiteral("Automatycznie sprawdzaj dostępność aktualizacji"), go),
                  r++, 0, 1, 3);
    so->addWidget(Znacznik("CheckBoxMaksymalizuj", QStringLiteral("Maksymalizuj okna Wizyty, Rejestracja"), go), r++, 0,
                  1, 3);
    so->addWidget(Etykieta(QStringLiteral("Hasło do bazy danych"), go), r, 0);
    // Tied to BazaHaslo by its name. Whether it is masked is decided in the constructor from the
    // key table.
    so->addWidget(Edycja("AdvEditHaslo", go), r, 1);
    so->addWidget(Nota(QStringLiteral("Wymagane jest zabezpieczenie dostępu do danych poprzez System operacyjny "), go),
                  r++, 2);
    so->addWidget(Znacznik("CheckBoxSkanowanieOflfine", QStringLiteral("Formularz wizyty aktywny po zakończeniu skanowania"),
                           go),
                  r++, 0, 1, 3);
    so->addWidget(Znacznik("CheckBoxPokazStareOknoBadanLab",
                           QStringLiteral("Włącz dostęp do poprzedniej wersji badań laboratoryjnych na formularzu wizyty"),
                           go),
                  r++, 0, 1, 3);
    so->addWidget(Znacznik("CheckBoxSprawdzPisownie", QStringLiteral("Sprawdzaj pisownię w polu Opis wizyty"), go), r++,
                  0, 1, 3);
    so->addWidget(Znacznik("CheckBoxUstawKursorZaWklejanyTekst",
                           QStringLiteral("Po wybraniu ze słownika ustaw kursor na końcu wstawianego tekstu"), go),
                  r++, 0, 1, 3);
    so->setColumnStretch(2, 1);
    s->addWidget(go);
}

void TFormUstawienia::ZbudujStroneIntegracja()
{
    auto* s = new QVBoxLayout(TabSheetFaktura);

    auto* gf = new QGroupBox(QStringLiteral("  Konfiguracja z programem Brenvo  "), TabSheetFaktura);
    auto* sf = Siatka(gf);
    sf->addWidget(Etykieta(QStringLiteral("Plik wykonywalny programu (np. c:\\program files\\Brenvo\\Faktura.exe)"), gf),
                  0, 0, 1, 2);
    sf->addWidget(PolePliku(Edycja("AdvFileNameEditNazwaProgram", gf), QStringLiteral("Plik programu Brenvo (*.exe)"),
                            false),
                  1, 0, 1, 2);
    sf->addWidget(Etykieta(QStringLiteral("Wystawiaj "), gf), 2, 0);
    // Position 0 is stored as "5" and position 1 as "1". The conversion is in WczytajKontrolki and
    // ZapiszKontrolki, so the order here must not change without them.
    sf->addWidget(Lista("AdvComboBoxTypDokumentu", {QStringLiteral("Rachunek"), QStringLiteral("Faktura")}, gf), 2, 1);
    sf->addWidget(Etykieta(QStringLiteral("PKWiU"), gf), 3, 0);
    sf->addWidget(Edycja("AdvEditPKWIU", gf), 3, 1);
    sf->addWidget(Znacznik("CheckBoxTylkoProcedury", QStringLiteral("Pokaż na rachunku tylko listę procedur"), gf), 4, 0,
                  1, 2);
    sf->addWidget(Nota(QStringLiteral("Symbole PKWiU: 85.12 - usługi medyczne świadczone przez przychodnie i praktyki "
                                      "lekarskie, 85.13 - usługi stomatologiczne."),
                       gf),
                  5, 0, 1, 2);
    sf->setColumnStretch(1, 1);
    s->addWidget(gf);

    auto* gr = new QGroupBox(QStringLiteral("  Konfiguracja z programem Ostrel (+ E-skierowania)  "), TabSheetFaktura);
    auto* sr = Siatka(gr);
    sr->addWidget(Etykieta(QStringLiteral("Plik wykonywalny programu: (np.C:\\Program Files\\Ostrel\\Ostrel.exe)"), gr),
                  0, 0);
    sr->addWidget(PolePliku(Edycja("AdvFileNameEditReceptyPlik", gr), QStringLiteral("Plik programu Ostrel (*.exe)"),
                            false),
                  1, 0);
    s->addWidget(gr);

    auto* gw = new QGroupBox(QStringLiteral(" Konfiguracja z serwisem do wystawiania faktur "), TabSheetFaktura);
    auto* sw = Siatka(gw);
    sw->addWidget(Etykieta(QStringLiteral("Adres strony WWW do wystawiania faktur"), gw), 0, 0);
    // Not checked on saving. OtworzStroneFaktur tests the address when the page is to be opened.
    sw->addWidget(Edycja("AdvEditFakturaURL", gw), 1, 0);
    s->addWidget(gw);

    // The platform's hosts are the office's to set; the program builds in none.
    auto* gp = new QGroupBox(QStringLiteral(" Platforma P1 (Zdarzenia Medyczne) "), TabSheetFaktura);
    gp->setObjectName(QStringLiteral("GroupBoxP1"));
    auto* sp = Siatka(gp);
    int r = 0;
    for (const auto& [podpis, nazwa] : {std::pair{mir::PoleHostaP1, "AdvEditP1HostProdukcyjny"},
                                        std::pair{mir::PoleHostaP1Integracyjnego, "AdvEditP1HostIntegracyjny"},
                                        std::pair{mir::PoleDomenyP1, "AdvEditP1Domena"}}) {
        sp->addWidget(Etykieta(podpis, gp), r, 0);
        // The domain is not a server address, so it gets a plain field without the host hint, and
        // it is missing from SprawdzHosty as well.
        sp->addWidget(qstrcmp(nazwa, "AdvEditP1Domena") == 0 ? Edycja(nazwa, gp) : PoleHosta(nazwa, gp), r++, 1);
    }
    sp->addWidget(Nota(QStringLiteral("Adres to nazwa serwera lub adres IP, z numerem portu po dwukropku, gdy inny niż "
                                      "443, albo adres https:// serwera."),
                       gp),
                  r++, 0, 1, 2);
    sp->setColumnStretch(1, 1);
    s->addWidget(gp);

    // Every https request of the program (eWUŚ, the SMS gateway, P1, mail) trusts this office's own authority
    // too, when the office has one.
    auto* gc = new QGroupBox(QStringLiteral(" Połączenia szyfrowane (TLS) "), TabSheetFaktura);
    gc->setObjectName(QStringLiteral("GroupBoxPlikCA"));
    auto* sc = Siatka(gc);
    sc->addWidget(Etykieta(mir::PolePlikuCA, gc), 0, 0);
    sc->addWidget(PolePlikuCA("AdvFileNameEditPlikCA", gc), 0, 1);
    sc->addWidget(Nota(QStringLiteral("Plik PEM z certyfikatami urzędów certyfikacji, którym program ufa oprócz "
                                      "systemowego magazynu certyfikatów (eWUŚ, bramka SMS, platforma P1, poczta). "
                                      "Puste: tylko systemowy magazyn."),
                       gc),
                  1, 0, 1, 2);
    sc->setColumnStretch(1, 1);
    s->addWidget(gc);
    s->addStretch();
}

// Activation and saving ---------------------------------------------------------------------------

void TFormUstawienia::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Each showing refills the controls; coming back from a message box or the colour dialog must not, or
    // the edits made so far would be lost.
    if (!e->spontaneous())
        FormActivate();
}

// Only notes the wish; FormActivate applies it, so this is called before the window is shown. The
// page is used for one showing and then forgotten, while the restricted view stays until the next
// call.
void TFormUstawienia::UstawWidok(int strona, bool ograniczony)
{
    ZadanaStrona = strona;
    WidokOgraniczony = ograniczony;
}

// Prepares the window for a showing: visible tabs, the page to open, the values from the settings,
// and last the controls that depend on them. Edits not saved before are overwritten, since the
// controls are filled again.
void TFormUstawienia::FormActivate()
{
    // The pages hidden in the restricted view. The visit templates and "Tele Medycyna" are not in
    // the list and stay, as does eWUŚ.
    QWidget* ukrywane[] = {TabSheetWydruk, TabSheetRecepta, TabSheet3,       TabSheet2,     TabSheetZdalna,
                           TabSheetEtykiety, TabSheetFaktura, TabSheetPoczta, TabSheetSMS};
    for (QWidget* s : ukrywane)
        PageControl1->setTabVisible(PageControl1->indexOf(s), !WidokOgraniczony);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheetEwus), true);

    // The default page must be one that is visible in the chosen view. A page asked for through
    // UstawWidok replaces it below.
    PageControl1->setCurrentWidget(WidokOgraniczony ? TabSheetEwus : TabSheetWydruk);
    // The numbers 3, 10 and 15 are agreed with the callers and are not tab positions. Another
    // number, -1 included, leaves the default page.
    if (ZadanaStrona == 3)
        PageControl1->setCurrentWidget(TabSheetPoczta);
    else if (ZadanaStrona == 10)
        PageControl1->setCurrentWidget(TabSheetSMS);
    else if (ZadanaStrona == 15)
        PageControl1->setCurrentWidget(TabSheetFaktura);

    // Done before loading, so the field shows the value in force: a stored 0 appears as 10.
    if (Ust.WysokoscStopka < 10)
        Ust.WysokoscStopka = 10;

    WczytajKontrolki();

    // Called directly, because a box whose loaded state equals its current one emits no signal.
    // With eWUŚ switched off the box is unticked from the start, toggled would not fire, and the
    // panel would stay visible.
    CheckBoxeWusClick();
    AdvEditDomainChange();
    CheckBoxZmienParametryReceptyClick();
    CheckBoxSMSEcoClick();
    CheckBoxZapisujJakoPDFClick();

    // One use only, so the next showing without a request opens the default page.
    ZadanaStrona = -1;
}

// Copies the settings into the controls, row by row through TabelaWiazan. Slots connected to
// toggled or editTextChanged run while this goes on, so they may meet a half-filled window;
// FormActivate runs the dependent handlers again afterwards.
void TFormUstawienia::WczytajKontrolki()
{
    const mir::CelUstawien cel = mir::CelProgramu();
    wczytywanie_ = true;
    for (const WiazanieUstawienia& w : TabelaWiazan()) {
        QWidget* k = findChild<QWidget*>(w.NazwaKontrolki());
        // A row whose control is missing is skipped in both directions, so its setting keeps its
        // value.
        if (!k)
            continue;
        const QVariant v = WartoscWiazania(cel, w);
        // The casts trust the kind given in the table. A kind that does not fit the control's
        // class would be undefined behaviour, not an error message.
        switch (w.Rodzaj) {
        case Wiazanie::Znacznik:
            static_cast<QCheckBox*>(k)->setChecked(v.toBool());
            break;
        case Wiazanie::ZnacznikLiczba:
            // Just 1 counts as ticked. A stored 2 shows as empty and is written back as 0.
            static_cast<QCheckBox*>(k)->setChecked(v.toInt() == 1);
            break;
        case Wiazanie::Liczba:
            static_cast<QLineEdit*>(k)->setText(QString::number(v.toInt()));
            break;
        case Wiazanie::Indeks:
            static_cast<QComboBox*>(k)->setCurrentIndex(v.toInt());
            break;
        case Wiazanie::Tekst:
        case Wiazanie::TekstPrzyciety:
            // Text rows may belong to a line edit or to an editable list, so both are tried.
            // Neither call emits the signals for typing, so the SMS sender and the trays are not
            // emptied by loading.
            if (auto* e = qobject_cast<QLineEdit*>(k))
                e->setText(v.toString());
            else if (auto* c = qobject_cast<QComboBox*>(k))
                c->setEditText(v.toString());
            break;
        case Wiazanie::Kolor:
            // The way back from the signed number made in WartoscWiazania; the bits of the colour
            // do not change.
            UstawKolorPanelu(static_cast<QPushButton*>(k), quint32(v.toInt()));
            break;
        case Wiazanie::TypDokumentu:
            // "5" selects the first entry and any other text the second, so an unknown or empty
            // type is shown as the second and saved as "1".
            static_cast<QComboBox*>(k)->setCurrentIndex(v.toString() == QLatin1String("5") ? 0 : 1);
            break;
        }
    }
    wczytywanie_ = false;
}

// Copies the controls into the settings in memory. Hidden pages and fields are written too, with
// the values they were loaded with. It checks nothing, so SprawdzHosty has to come first.
void TFormUstawienia::ZapiszKontrolki()
{
    const mir::CelUstawien cel = mir::CelProgramu();
    for (const WiazanieUstawienia& w : TabelaWiazan()) {
        QWidget* k = findChild<QWidget*>(w.NazwaKontrolki());
        if (!k)
            continue;
        QVariant v;
        switch (w.Rodzaj) {
        case Wiazanie::Znacznik:
            v = static_cast<QCheckBox*>(k)->isChecked();
            break;
        case Wiazanie::ZnacznikLiczba:
            v = static_cast<QCheckBox*>(k)->isChecked() ? 1 : 0;
            break;
        case Wiazanie::Liczba:
            // An empty field or a text that is not a number gives 0.
            v = static_cast<QLineEdit*>(k)->text().trimmed().toInt();
            break;
        case Wiazanie::Indeks:
            v = static_cast<QComboBox*>(k)->currentIndex();
            break;
        case Wiazanie::Tekst:
        case Wiazanie::TekstPrzyciety: {
            QString t;
            if (auto* e = qobject_cast<QLineEdit*>(k))
                t = e->text();
            else if (auto* c = qobject_cast<QComboBox*>(k))
                t = c->currentText();
            // Addresses, file paths and the secret are trimmed, as a pasted space would spoil
            // them. Other texts, passwords among them, are kept exactly as typed.
            v = w.Rodzaj == Wiazanie::TekstPrzyciety ? mir::PrzytnijOdstepy(t) : t;
            break;
        }
        case Wiazanie::Kolor:
            // Taken from the property and not from the painted background; UstawKolorPanelu keeps
            // both in step.
            v = qint32(k->property("Kolor").toUInt());
            break;
        case Wiazanie::TypDokumentu:
            v = static_cast<QComboBox*>(k)->currentIndex() == 0 ? QStringLiteral("5") : QStringLiteral("1");
            break;
        }
        UstawWartoscWiazania(cel, w, v);
    }
}

// Checks the host fields that are in use and visible, and stops at the first bad one. The message
// then stands over the page with the faulty field selected. Fields of the eWUŚ panel are passed
// over while its box is unticked, because they are then not visible on their page.
bool TFormUstawienia::SprawdzHosty()
{
    // The tab and field names are the ones CzytajWpisHosta gets for its message. They are
    // references to constants, so nothing is copied.
    const struct {
        const char* kontrolka;
        const QString& karta;
        const QString& pole;
    } hosty[] = {
        {"AdvEditSMSHost", mir::KartaSMS, mir::PoleBramkiSMS},
        {"AdvEditEwusSerwer", mir::KartaEWUS, mir::PoleSerweraEWUS},
        {"AdvEditEwusSerwerNS", mir::KartaEWUS, mir::PoleSerweraNSEWUS},
        {"AdvEditP1HostProdukcyjny", mir::KartaP1, mir::PoleHostaP1},
        {"AdvEditP1HostIntegracyjny", mir::KartaP1, mir::PoleHostaP1Integracyjnego},
    };
    for (const auto& h : hosty) {
        auto* e = K<QLineEdit>(h.kontrolka);
        // The page is searched for by asking each one whether it contains the field, so a field
        // can be moved to another page without a change here.
        QWidget* strona = nullptr;
        for (int i = 0; e && i < PageControl1->count(); ++i)
            if (PageControl1->widget(i)->isAncestorOf(e))
                strona = PageControl1->widget(i);
        // An empty field is a service not used; a field the user cannot see now cannot be mended now.
        if (!strona || e->text().trimmed().isEmpty() || !PageControl1->isTabVisible(PageControl1->indexOf(strona))
            || !e->isVisibleTo(strona))
            continue;
        const mir::WpisHosta w = mir::CzytajWpisHosta(e->text(), QString(), h.karta, h.pole);
        if (!w.blad.isEmpty()) {
            // The page has to be in front before its field can take the focus, and both are done
            // before the message, so the user returns straight to the selected text.
            PageControl1->setCurrentWidget(strona);
            e->setFocus();
            e->selectAll();
            Pytania().Pokaz(w.blad);
            return false;
        }
        // The field takes over the form read by CzytajWpisHosta, and ZapiszKontrolki then stores
        // that form instead of what was typed.
        e->setText(w.host);
    }
    return true;
}

// The order is fixed: check the hosts, copy the controls to memory, store the secrets, then pass
// the new values to printing and to the eWUŚ client. On false nothing has been changed in the
// settings. With teksty false the five text files are left alone, as the login test needs.
bool TFormUstawienia::Zapisz(bool teksty)
{
    if (!SprawdzHosty())
        return false;
    ZapiszKontrolki();
    // Secrets go to the keyring now rather than at close, so a keyring that fails is reported while the
    // user can still note them; the values stay in memory for this run, the ticks stay as they are. The
    // notice comes once a run for each secret: a second "Zapisz" would only repeat it.
    QStringList nieprzyjete = mir::ZapamietajSekrety(mir::CelProgramu(), mir::Sejf());
    // One secret not yet reported is enough to show the notice, and the notice then names all of
    // those not accepted. If each was reported earlier in this run, nothing is shown.
    bool nowe = false;
    for (const QString& n : std::as_const(nieprzyjete))
        nowe = nowe || !zgloszoneSekrety_.contains(n);
    if (nowe) {
        Pytania().Pokaz(mir::KomunikatNiezapamietanychSekretow(
            nieprzyjete, true, mir::SekretyWPliku(mir::PlikIni(PlikUstawien)), PlikUstawien));
        // Remembered after the message, so the next saving knows what the user has been told.
        zgloszoneSekrety_ += nieprzyjete;
    }
    // Repeated from FormActivate, because ZapiszKontrolki has just overwritten the value with the
    // one typed. The print service below gets the corrected height.
    if (Ust.WysokoscStopka < 10)
        Ust.WysokoscStopka = 10;
    RejestrUslug().wydruki->FormCreateWydruk().UstawDolnyMargines(Ust.WysokoscStopka);
    AktualizujKlientaEwus();
    // A text that could not be written is reported but does not count as a failed saving: the
    // settings are already in memory, and the window closes after the message. All failures go
    // into one message, separated by a blank line.
    if (teksty) {
        const QStringList bledy = ZapiszTeksty();
        if (!bledy.isEmpty())
            Pytania().Pokaz(bledy.join(QStringLiteral("\n\n")));
    }
    return true;
}

void TFormUstawienia::Button1Click()
{
    // The window stays open with the faulty host selected, so the user can correct it.
    if (!Zapisz(true))
        return;
    done(QDialog::Rejected);  // the modal result "cancel"; no caller reads it
}

// Leaves without copying the controls to the settings. What an earlier login test has taken over
// is not undone.
void TFormUstawienia::Button2Click()
{
    done(QDialog::Rejected);
}

// The five texts ------------------------------------------------------------------------------

void TFormUstawienia::WczytajTeksty()
{
    // The pairs of file and memo must be the same as in ZapiszTeksty. A pair that differs would
    // save one text into the file of another.
    const std::pair<const char*, QPlainTextEdit*> pliki[] = {{kPlikNaglowek, MemoNaglowek},
                                                             {kPlikStopka, MemoStopkaUser},
                                                             {kPlikBadaniaLab, MemoBadaniaLabDodatkowe},
                                                             {kPlikNagRecepta, MemoNagRecepta},
                                                             {kPlikAparaty, MemoAparaty}};
    for (const auto& [plik, memo] : pliki) {
        const QString sciezka = Sciezka(plik);
        QString tekst;
        // A missing or unreadable file is no error here: the memo keeps its built-in text.
        if (!sciezka.isEmpty() && CzytajTekstZPliku(sciezka, tekst))
            memo->setPlainText(tekst);
    }
}

// Writes all five texts even if one fails, and returns a message for each failure. An empty list
// means that everything was saved.
QStringList TFormUstawienia::ZapiszTeksty()
{
    const std::pair<const char*, QPlainTextEdit*> pliki[] = {{kPlikNaglowek, MemoNaglowek},
                                                             {kPlikStopka, MemoStopkaUser},
                                                             {kPlikBadaniaLab, MemoBadaniaLabDodatkowe},
                                                             {kPlikNagRecepta, MemoNagRecepta},
                                                             {kPlikAparaty, MemoAparaty}};
    QStringList bledy;
    for (const auto& [plik, memo] : pliki) {
        const QString sciezka = Sciezka(plik);
        QString blad;
        // Without a data folder each of the five files gives this message, and nothing is written.
        if (sciezka.isEmpty())
            bledy << QStringLiteral("Nie można zapisać pliku\n[") + QString::fromLatin1(plik)
                         + QStringLiteral("]\nNie ustalono folderu danych.");
        else if (!ZapiszTekstDoPliku(sciezka, memo->toPlainText(), &blad))
            bledy << blad;
    }
    return bledy;
}

// These methods answer from the memos and not from the files, so they also return edits that have
// not been saved. The header is the one text given as HTML; the others are plain.
QString TFormUstawienia::PodajNaglowek() const
{
    return TekstNaHTML(MemoNaglowek->toPlainText());
}

QString TFormUstawienia::PodajStopke() const
{
    return MemoStopkaUser->toPlainText();
}

QString TFormUstawienia::PodajNaglowekRecepty() const
{
    return MemoNagRecepta->toPlainText();
}

// Trimmed, unlike the header and footer, so spaces or breaks around the list do not reach the code
// that reads its entries.
QString TFormUstawienia::PodajBadaniaLab() const
{
    return mir::PrzytnijOdstepy(MemoBadaniaLabDodatkowe->toPlainText());
}

QString TFormUstawienia::PodajAparaty() const
{
    return mir::PrzytnijOdstepy(MemoAparaty->toPlainText());
}

// The hash object is set, run and read in this order, and the window has one such object for all
// calls. HashValue holds the result of the last run, so it is read right away.
QString TFormUstawienia::LiczMD5(const QString& tekst)
{
    MD51->SetInputString(tekst);
    MD51->HashString();
    return MD51->HashValue;
}

// Logo and colours ----------------------------------------------------------------------------------

void TFormUstawienia::Button3Click()
{
    QString plik;
    // A replacement chooser is asked instead of the dialog when one is set. Both report a
    // cancelled choice as an empty path.
    if (WybierzPlikLogo)
        plik = WybierzPlikLogo();
    else
        plik = QFileDialog::getOpenFileName(this, QString(), QString(),
                                            QStringLiteral("Obrazy (*.jpg *.jpeg *.png *.bmp *.gif)"));
    if (plik.isEmpty())
        return;
    QString powod;
    // The picture is copied into the data folder at once, and the name returned is the one used
    // there. An empty name means that the copy failed, with the reason in powod; the old logo name
    // then stays in the field.
    const QString nazwa = mir::KopiujLogo(plik, FolderDanych, &powod);
    if (nazwa.isEmpty()) {
        Pytania().Pokaz(mir::KomunikatKopiiLogo(plik, FolderDanych, powod));
        return;
    }
    K<QLineEdit>("AdvEditLog")->setText(nazwa);
}

// Clears just the name. The picture in the data folder is not removed, and the setting changes on
// "Zapisz".
void TFormUstawienia::Button4Click()
{
    K<QLineEdit>("AdvEditLog")->clear();
}

void TFormUstawienia::Panel3Click()
{
    // The method works only as a slot of a colour button. Called directly it has no sender and
    // does nothing.
    auto* panel = qobject_cast<QPushButton*>(sender());
    if (!panel)
        return;
    // The present colour is the starting point of the choice and is kept when the user cancels.
    quint32 kolor = panel->property("Kolor").toUInt();
    bool wybrano = false;
    if (WybierzKolor) {
        wybrano = WybierzKolor(kolor);
    } else {
        // QColorDialog reports a cancelled choice as an invalid colour.
        const QColor c = QColorDialog::getColor(KolorQt(kolor), this);
        wybrano = c.isValid();
        if (wybrano)
            kolor = TColorZQColor(c);
    }
    if (wybrano)
        UstawKolorPanelu(panel, kolor);
}

// Remote registration stations --------------------------------------------------------------------

void TFormUstawienia::AdvComboBoxNazwaStanowiskaDropDown()
{
    const QString plik = K<QLineEdit>("AdvFileNameEditNazwaBazy")->text();
    // The path from the page goes into the settings here already, without waiting for "Zapisz".
    Ust.Baza = plik;
    auto* box = K<QComboBox>("AdvComboBoxNazwaStanowiska");
    // The station already chosen is put back after each change of the list, because clearing and
    // filling both alter the edit line.
    const QString tekst = box->currentText();
    // Emptied before the query, so after a failure no stations of a previously read database are
    // left to choose from.
    box->clear();
    box->setEditText(tekst);
    if (!MirDM) {
        Pytania().Pokaz(QStringLiteral("Nie  można połączyć się z bazą danych [") + plik + QLatin1Char(']'));
        return;
    }
    TWaitCursor kursor;
    // A connection left open may belong to another file, so it is closed before the query is made
    // for the path on the page.
    if (MirDM->ADOConnectionZdalnaBaza.Connected())
        MirDM->ADOConnectionZdalnaBaza.Close();
    QStringList nazwy;
    bool ok = MirDM->WykonajSQLZdalnaBaza(QStringLiteral("select * from STANOWISKA order by NAZWA"), plik, true);
    if (ok) {
        // Reading the records can throw as well. The error becomes the same message as a failed
        // connection, and the names read so far are not used.
        try {
            mir::TADOQuery& q = MirDM->ADOQueryZB;
            while (!q.Eof()) {
                nazwy << q.FieldByName(QStringLiteral("NAZWA")).AsString();
                q.Next();
            }
            q.Close();
        } catch (...) {
            ok = false;
        }
    }
    // Closed after success and after failure alike; the remote database is not held open between
    // two openings of the list.
    if (MirDM->ADOConnectionZdalnaBaza.Connected())
        MirDM->ADOConnectionZdalnaBaza.Close();
    if (!ok) {
        Pytania().Pokaz(QStringLiteral("Nie  można połączyć się z bazą danych [") + plik + QLatin1Char(']'));
        return;
    }
    box->addItems(nazwy);
    // Needed again, since adding to an empty list puts its first entry into the edit line.
    box->setEditText(tekst);
}

// Printers and trays --------------------------------------------------------------------------------

namespace {
// Index 0 to 2 is the layout number less one. The two arrays are parallel: the tray list at an
// index belongs to the printer at the same index.
const char* const kDrukarki[3] = {"AdvComboBoxReceptaDrukarka", "AdvComboBoxReceptaDrukarka1",
                                  "AdvComboBoxReceptaDrukarka2"};
const char* const kPodajniki[3] = {"AdvComboBoxReceptaDrukarkaPodajnik", "AdvComboBoxReceptaDrukarkaPodajnik1",
                                   "AdvComboBoxReceptaDrukarkaPodajnik2"};

// Changes the entries and keeps the text, so a printer or tray that is not available now is not
// lost from the settings. Signals are blocked in the meantime, so other code does not see the
// passing empty state.
void ZastapListe(QComboBox* box, const QStringList& pozycje)
{
    const QString tekst = box->currentText();
    const QSignalBlocker blokada(box);
    box->clear();
    box->addItems(pozycje);
    box->setCurrentIndex(-1);
    box->setEditText(tekst);
}
}  // namespace

void TFormUstawienia::AdvComboBoxReceptaDrukarkaDropDown()
{
    QStringList drukarki;
    {
        TWaitCursor kursor;
        drukarki = Drukarki().Drukarki();
    }
    // The system has one list of printers, so a single query serves the three layouts.
    for (const char* n : kDrukarki)
        ZastapListe(K<QComboBox>(n), drukarki);
}

void TFormUstawienia::AdvComboBoxReceptaDrukarkaPodajnikDropDown()
{
    auto* box = qobject_cast<QComboBox*>(sender());
    // The number stored when the page was built. For 2 the printer is read from kDrukarki[1], the
    // second layout. A call without a sender gives 0 and ends here.
    const int uklad = box ? Tag(box) : 0;
    if (uklad < 1 || uklad > 3)
        return;
    const QString drukarka = K<QComboBox>(kDrukarki[uklad - 1])->currentText();
    QList<mir::OpisPodajnika> podajniki;
    {
        TWaitCursor kursor;
        // Gets the window's driver and messages, so replacements set for the window work for the
        // trays too.
        PO_Podajniki po(&Drukarki(), &Pytania());
        po.GetListaPodajnikow(drukarka, podajniki);
    }
    QStringList nazwy;
    for (const mir::OpisPodajnika& p : podajniki)
        nazwy << p.Nazwa;
    ZastapListe(box, nazwy);
}

// A tray name has a meaning only for its own printer, so a new printer starts without one. The
// index counts from 0 here, while the tag of the list counts from 1.
void TFormUstawienia::OprozniajPodajnik(int uklad)
{
    auto* p = K<QComboBox>(kPodajniki[uklad]);
    p->clear();
    p->setEditText(QString());
}

void TFormUstawienia::AdvComboBoxReceptaDrukarkaChange()
{
    OprozniajPodajnik(0);
}

void TFormUstawienia::AdvComboBoxReceptaDrukarka1Change()
{
    OprozniajPodajnik(1);
}

void TFormUstawienia::AdvComboBoxReceptaDrukarka2Change()
{
    OprozniajPodajnik(2);
}

// Dependent controls ---------------------------------------------------------------------------------

void TFormUstawienia::CheckBoxZmienParametryReceptyClick()
{
    // The sizes are hidden, not cleared: they return when the box is ticked again and are saved in
    // the meantime.
    const bool pokaz = K<QCheckBox>("CheckBoxZmienParametryRecepty")->isChecked();
    for (const char* n : {"AdvEditSzerokoscPapieru", "AdvEditWysokoscPapieru", "LabelSzerokoscPapieru",
                          "LabelWysokoscPapieru"})
        K<QWidget>(n)->setVisible(pokaz);
}

void TFormUstawienia::CheckBoxZapisujJakoPDFClick()
{
    // The three further options refine this one, so they are greyed out without it. Their ticks
    // are left as they are and still saved.
    const bool wl = K<QCheckBox>("CheckBoxZapisujJakoPDF")->isChecked();
    for (const char* n : {"CheckBoxZapisujJakoPDFZalecenia", "CheckBoxZapisujJakoPDFOpis",
                          "CheckBoxZapisujJakoPDFAutomatycznie"})
        K<QCheckBox>(n)->setEnabled(wl);
}

// The invoicing web site ----------------------------------------------------------------------------

namespace {
struct OtwieraczFaktur {
    // Empty means that the program's own way of opening a page is used.
    std::function<bool(const QString&)> otworz;
    // Not owned: whoever sets it must keep it alive, or set null before it goes.
    mir::PytaniaIKomunikaty* komunikaty = nullptr;
};
// One object for the whole program, created on first use, so it is ready even when it is set early
// in the start.
OtwieraczFaktur& Otwieracz()
{
    static OtwieraczFaktur o;
    return o;
}
}  // namespace

// Both parts are replaced together. An empty function with a null pointer brings back the normal
// behaviour.
void UstawOtwieraczStronFaktur(std::function<bool(const QString& adres)> otwieracz, mir::PytaniaIKomunikaty* komunikaty)
{
    Otwieracz().otworz = std::move(otwieracz);
    Otwieracz().komunikaty = komunikaty;
}

// Opens the address from the saved settings, not the one being typed on the page. An empty address
// and one that is not https each end with a message, and nothing is opened.
void OtworzStroneFaktur()
{
    mir::PytaniaIKomunikaty& k = mir::KomunikatyLubOkienne(Otwieracz().komunikaty);
    const QString adres = Ust.FakturaWWW;
    if (adres.isEmpty()) {
        k.Pokaz(QStringLiteral("Nie zdefiniowana adresu strony WWW do wystawiania faktur (Ustawienia -> Integracja)!"));
        return;
    }
    // The scheme itself must be https: "httpsx:" and the like would hand the text to another program.
    const QUrl url(adres.trimmed(), QUrl::StrictMode);
    if (!adres.startsWith(QLatin1String("https"), Qt::CaseInsensitive) || !url.isValid()
        || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) {
        k.Pokaz(QStringLiteral(
            "Adres strony WWW do wystawiania faktur musi zaczynać się od [https] (Ustawienia -> Integracja)!"));
        return;
    }
    if (Otwieracz().otworz)
        Otwieracz().otworz(adres);
    else
        mir::OtworzStroneWWW(adres, &k);
}

namespace {
// Follows the rule of ZapiszTekstDoPliku: the empty part after a closing line break is not a line.
// "a\nb\n" gives two lines and an empty memo gives none, so the printout has the same lines as the
// file.
QStringList LinieMemo(const QPlainTextEdit* memo)
{
    QStringList linie = memo->toPlainText().split(QLatin1Char('\n'));
    if (!linie.isEmpty() && linie.last().isEmpty())
        linie.removeLast();
    return linie;
}
}  // namespace

// Plain lines from the memo, whereas PodajNaglowek gives the same text as HTML.
QStringList TFormUstawienia::LinieNaglowka() const
{
    return LinieMemo(MemoNaglowek);
}

QStringList TFormUstawienia::LinieStopki() const
{
    return LinieMemo(MemoStopkaUser);
}

#include "moc_UstawieniaProgramu.cpp"
