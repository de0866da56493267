// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "patients/ui/Importcsv.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <sys/stat.h>
#include <cerrno>

#include "data/widgets/Kontrolki.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/Pliki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "patients/ImportDanych.h"
#include "shell/Ustawienia.h"

using namespace mir::import;

namespace {

const QString kPomin = QStringLiteral("* pomiń *");
const QString kWczytano =
    QStringLiteral("Dane zostały wczytane. Powiąż pola z pliku z odpowiednimi polami w bazie danych!");

template <class T>
T* Nazwany(T* w, const char* nazwa)
{
    w->setObjectName(QString::fromLatin1(nazwa));
    return w;
}

QComboBox* Lista(QWidget* rodzic, const char* nazwa, const QStringList& pozycje = {kPomin})
{
    auto* c = Nazwany(new QComboBox(rodzic), nazwa);
    c->addItems(pozycje);
    c->setMinimumWidth(220);
    return c;
}

QComboBox* Podzial(QWidget* rodzic, const char* nazwa)
{
    auto* c = Lista(rodzic, nazwa, {QStringLiteral("Całe pole"), QStringLiteral("Przed spacją"), QStringLiteral("Po spacji")});
    c->setMinimumWidth(130);
    return c;
}

/// A file name edit with its browse button in one row.
QHBoxLayout* WierszPliku(QWidget* rodzic, QLineEdit*& edycja, QToolButton*& przycisk, const char* nazwa,
                         const char* nazwaPrzycisku)
{
    edycja = Nazwany(new QLineEdit(rodzic), nazwa);
    przycisk = Nazwany(new QToolButton(rodzic), nazwaPrzycisku);
    przycisk->setText(QStringLiteral("..."));
    auto* w = new QHBoxLayout;
    w->addWidget(edycja, 1);
    w->addWidget(przycisk);
    return w;
}

void WybierzPlikCSV(QWidget* okno, QLineEdit* edycja)
{
    const QString plik = QFileDialog::getOpenFileName(okno, QStringLiteral("Import danych z pliku w formacie CSV"),
                                                      QFileInfo(edycja->text()).path(),
                                                      QStringLiteral("Plik CSV (*.csv)"));
    if (!plik.isEmpty())
        edycja->setText(plik);
}

/// The bound column (from 0) of a binding list, -1 when "* pomiń *" or nothing is chosen.
int Kolumna(const QComboBox* c) { return c->currentIndex() - 1; }

QChar Separator(const QComboBox* c)
{
    const QString t = c->currentText();
    return t.isEmpty() ? QLatin1Char(';') : t.at(0);
}

}  // namespace

TFormImportCSV::TFormImportCSV(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormImportCSV"));
    setWindowTitle(QStringLiteral("Import danych v. 1.0"));
    PageControl1 = Nazwany(new QTabWidget(this), "PageControl1");

    // ---- patients
    TabSheetPacjenci = Nazwany(new QWidget, "TabSheetPacjenci");
    {
        QWidget* t = TabSheetPacjenci;
        auto* uklad = new QVBoxLayout(t);
        auto* gora = new QGridLayout;
        gora->addWidget(new QLabel(QStringLiteral("Plik z danymi w formacie CSV"), t), 0, 0);
        gora->addLayout(WierszPliku(t, CSVFileName, CSVFileNameButton, "CSVFileName", "CSVFileNameButton"), 0, 1, 1, 3);
        gora->addWidget(new QLabel(QStringLiteral("Separator"), t), 1, 0);
        AdvComboBoxSep = Lista(t, "AdvComboBoxSep", {QStringLiteral(";"), QStringLiteral(",")});
        AdvComboBoxSep->setMinimumWidth(60);
        gora->addWidget(AdvComboBoxSep, 1, 1);
        Button2 = PrzyciskBezEnter(t, "Button2", QStringLiteral("Wczytaj dane z pliku"));
        gora->addWidget(Button2, 1, 3);
        gora->addWidget(new QLabel(QStringLiteral("Unikatowość danych"), t), 2, 0);
        AdvComboBoxUnikatowosc =
            Lista(t, "AdvComboBoxUnikatowosc",
                  {QStringLiteral("PESEL"), QStringLiteral("PESEL lub Nazwisko, Imię, Miejscowość, Ulica (gdy brak PESEL)")});
        gora->addWidget(AdvComboBoxUnikatowosc, 2, 1, 1, 3);
        gora->setColumnStretch(2, 1);
        uklad->addLayout(gora);

        GroupBoxPacjenci = Nazwany(new QGroupBox(QStringLiteral(" Powiązanie pól w pliku oraz w kartotece "), t),
                                   "GroupBoxPacjenci");
        auto* g = new QGridLayout(GroupBoxPacjenci);
        QWidget* gb = GroupBoxPacjenci;
        AdvComboBoxPoleImie = Lista(gb, "AdvComboBoxPoleImie");
        AdvComboBoxPoleNazwisko = Lista(gb, "AdvComboBoxPoleNazwisko");
        AdvComboBoxPolePESEL = Lista(gb, "AdvComboBoxPolePESEL");
        AdvComboBoxPoleKod = Lista(gb, "AdvComboBoxPoleKod");
        AdvComboBoxPoleMiejscowosc = Lista(gb, "AdvComboBoxPoleMiejscowosc");
        AdvComboBoxPoleUlica = Lista(gb, "AdvComboBoxPoleUlica");
        AdvComboBoxPoleNumerDomu = Lista(gb, "AdvComboBoxPoleNumerDomu");
        AdvComboBoxPoleNumerMiesykania = Lista(gb, "AdvComboBoxPoleNumerMiesykania");
        AdvComboBoxTelefon = Lista(gb, "AdvComboBoxTelefon");
        AdvComboBoxOdzial = Lista(gb, "AdvComboBoxOdzial");
        AdvComboBoxUwagi = Lista(gb, "AdvComboBoxUwagi");
        ComboBoxImie = Podzial(gb, "ComboBoxImie");
        ComboBoxNaz = Podzial(gb, "ComboBoxNaz");
        ComboBoxKod = Podzial(gb, "ComboBoxKod");
        ComboBoxMiej = Podzial(gb, "ComboBoxMiej");
        const struct {
            const char* etykieta;
            QComboBox* lista;
            QComboBox* podzial;
        } wiersze[] = {{"Imię", AdvComboBoxPoleImie, ComboBoxImie},
                       {"Nazwisko", AdvComboBoxPoleNazwisko, ComboBoxNaz},
                       {"PESEL", AdvComboBoxPolePESEL, nullptr},
                       {"Kod pocztowy", AdvComboBoxPoleKod, ComboBoxKod},
                       {"Miejscowość", AdvComboBoxPoleMiejscowosc, ComboBoxMiej},
                       {"Ulica", AdvComboBoxPoleUlica, nullptr},
                       {"Numer domu", AdvComboBoxPoleNumerDomu, nullptr},
                       {"Numer mieszkania", AdvComboBoxPoleNumerMiesykania, nullptr},
                       {"Telefon", AdvComboBoxTelefon, nullptr},
                       {"Oddział NFZ", AdvComboBoxOdzial, nullptr},
                       {"Uwagi", AdvComboBoxUwagi, nullptr}};
        int r = 0;
        for (const auto& w : wiersze) {
            g->addWidget(new QLabel(QString::fromUtf8(w.etykieta), gb), r, 0);
            g->addWidget(w.lista, r, 1);
            if (w.podzial)
                g->addWidget(w.podzial, r, 2);
            ++r;
        }
        g->setColumnStretch(1, 1);
        uklad->addWidget(GroupBoxPacjenci);
        uklad->addStretch();
        auto* dol = new QHBoxLayout;
        ButtonZapisz = PrzyciskBezEnter(t, "ButtonZapisz", QStringLiteral("Importuj dane"));
        Button1 = PrzyciskBezEnter(t, "Button1", QStringLiteral("Podgląd"));
        Button4 = PrzyciskBezEnter(t, "Button4", QStringLiteral("Zamknij"));
        dol->addWidget(ButtonZapisz);
        dol->addWidget(Button1);
        dol->addStretch();
        dol->addWidget(Button4);
        uklad->addLayout(dol);
    }
    PageControl1->addTab(TabSheetPacjenci, QStringLiteral("Import CSV [Pacjenci]"));

    // ---- visits
    TabSheetWizyty = Nazwany(new QWidget, "TabSheetWizyty");
    {
        QWidget* t = TabSheetWizyty;
        auto* uklad = new QVBoxLayout(t);
        auto* gora = new QGridLayout;
        gora->addWidget(new QLabel(QStringLiteral("Plik z danymi w formacie CSV"), t), 0, 0);
        gora->addLayout(WierszPliku(t, AdvFileNameEditCSVWizyty, AdvFileNameEditCSVWizytyButton,
                                    "AdvFileNameEditCSVWizyty", "AdvFileNameEditCSVWizytyButton"),
                        0, 1, 1, 3);
        gora->addWidget(new QLabel(QStringLiteral("Separator"), t), 1, 0);
        AdvComboBoxSepWizyty = Lista(t, "AdvComboBoxSepWizyty", {QStringLiteral(";"), QStringLiteral(",")});
        AdvComboBoxSepWizyty->setMinimumWidth(60);
        gora->addWidget(AdvComboBoxSepWizyty, 1, 1);
        Button8 = PrzyciskBezEnter(t, "Button8", QStringLiteral("Wczytaj dane z pliku"));
        gora->addWidget(Button8, 1, 3);
        Button12 = PrzyciskBezEnter(t, "Button12", QStringLiteral("Usuń zaimportowane wizyty"));
        gora->addWidget(Button12, 2, 3);
        gora->setColumnStretch(2, 1);
        uklad->addLayout(gora);

        GroupBoxWizyty = Nazwany(new QGroupBox(QStringLiteral(" Powiązanie pól w pliku oraz w kartotece "), t),
                                 "GroupBoxWizyty");
        auto* g = new QGridLayout(GroupBoxWizyty);
        QWidget* gb = GroupBoxWizyty;
        AdvComboBoxWizytaNazwa = Lista(gb, "AdvComboBoxWizytaNazwa");
        AdvComboBoxWizytaData = Lista(gb, "AdvComboBoxWizytaData");
        AdvComboBoxWizytaPESEL = Lista(gb, "AdvComboBoxWizytaPESEL");
        AdvComboBoxWizytaICD10 = Lista(gb, "AdvComboBoxWizytaICD10");
        AdvComboBoxWizytaRozpozanie = Lista(gb, "AdvComboBoxWizytaRozpozanie");
        AdvComboBoxWizytaZalecenia = Lista(gb, "AdvComboBoxWizytaZalecenia");
        AdvComboBoxWizytaRecepta = Lista(gb, "AdvComboBoxWizytaRecepta");
        AdvComboBoxWizytaOpis = Lista(gb, "AdvComboBoxWizytaOpis");
        const char* const etykiety[] = {"Nazwa wizyty", "Data wizyty", "PESEL",    "ICD-10",
                                        "Rozpoznanie",  "Zalecenia",   "Recepta",  "Opis"};
        const QList<QComboBox*> listy = PowiazaniaWizytyLista();
        for (QComboBox* c : listy)
            c->setCurrentIndex(-1);
        for (int r = 0; r < listy.size(); ++r) {
            g->addWidget(new QLabel(QString::fromUtf8(etykiety[r]), gb), r, 0);
            g->addWidget(listy[r], r, 1);
        }
        g->setColumnStretch(1, 1);
        uklad->addWidget(GroupBoxWizyty);
        uklad->addStretch();
        auto* dol = new QHBoxLayout;
        Button9 = PrzyciskBezEnter(t, "Button9", QStringLiteral("Importuj dane"));
        Button11 = PrzyciskBezEnter(t, "Button11", QStringLiteral("Podgląd"));
        Button10 = PrzyciskBezEnter(t, "Button10", QStringLiteral("Zamknij"));
        dol->addWidget(Button9);
        dol->addWidget(Button11);
        dol->addStretch();
        dol->addWidget(Button10);
        uklad->addLayout(dol);
    }
    PageControl1->addTab(TabSheetWizyty, QStringLiteral("Import CSV [Wizyty]"));

    // ---- PDF files
    TabSheetPDF = Nazwany(new QWidget, "TabSheetPDF");
    {
        QWidget* t = TabSheetPDF;
        auto* uklad = new QVBoxLayout(t);
        uklad->addWidget(new QLabel(QStringLiteral("Lista plików"), t));
        auto* srodek = new QHBoxLayout;
        ListViewPliki = Nazwany(new QTreeWidget(t), "ListViewPliki");
        ListViewPliki->setRootIsDecorated(false);
        ListViewPliki->setColumnCount(2);
        ListViewPliki->setHeaderLabels({QStringLiteral("Nazwa pliku"), QStringLiteral("Folder")});
        ListViewPliki->setColumnWidth(0, 200);
        ListViewPliki->setSelectionMode(QAbstractItemView::ExtendedSelection);
        ListViewPliki->setEditTriggers(QAbstractItemView::NoEditTriggers);
        srodek->addWidget(ListViewPliki, 1);
        auto* boczne = new QVBoxLayout;
        Button3 = PrzyciskBezEnter(t, "Button3", QStringLiteral("Dodaj"));
        Button6 = PrzyciskBezEnter(t, "Button6", QStringLiteral("Usuń"));
        boczne->addWidget(Button3);
        boczne->addWidget(Button6);
        boczne->addStretch();
        srodek->addLayout(boczne);
        uklad->addLayout(srodek, 1);
        auto* nazwa = new QHBoxLayout;
        nazwa->addWidget(new QLabel(QStringLiteral("Nazwa wizyty"), t));
        AdvEditNazwa = Nazwany(new QLineEdit(t), "AdvEditNazwa");
        nazwa->addWidget(AdvEditNazwa, 1);
        uklad->addLayout(nazwa);
        auto* dol = new QHBoxLayout;
        Button7 = PrzyciskBezEnter(t, "Button7", QStringLiteral("Importuj"));
        Button5 = PrzyciskBezEnter(t, "Button5", QStringLiteral("Zamknij"));
        dol->addWidget(Button7);
        dol->addStretch();
        dol->addWidget(Button5);
        uklad->addLayout(dol);
    }
    PageControl1->addTab(TabSheetPDF, QStringLiteral("Import plików PDF"));

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(PageControl1);
    setMinimumSize(640, 560);

    connect(CSVFileNameButton, &QToolButton::clicked, this, [this] { WybierzPlikCSV(this, CSVFileName); });
    connect(AdvFileNameEditCSVWizytyButton, &QToolButton::clicked, this,
            [this] { WybierzPlikCSV(this, AdvFileNameEditCSVWizyty); });
    connect(Button2, &QPushButton::clicked, this, &TFormImportCSV::Button2Click);
    connect(ButtonZapisz, &QPushButton::clicked, this, [this] { ImportujDane(ButtonZapisz); });
    connect(Button1, &QPushButton::clicked, this, [this] { ImportujDane(nullptr); });
    connect(Button8, &QPushButton::clicked, this, &TFormImportCSV::Button8Click);
    connect(Button9, &QPushButton::clicked, this, [this] { ImportujWizyty(Button9); });
    connect(Button11, &QPushButton::clicked, this, [this] { ImportujWizyty(nullptr); });
    connect(Button12, &QPushButton::clicked, this, &TFormImportCSV::Button12Click);
    connect(Button3, &QPushButton::clicked, this, &TFormImportCSV::Button3Click);
    connect(Button6, &QPushButton::clicked, this, &TFormImportCSV::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TFormImportCSV::Button7Click);
    for (QPushButton* b : {Button4, Button10, Button5})
        connect(b, &QPushButton::clicked, this, [this] { done(2); });
}

mir::PytaniaIKomunikaty& TFormImportCSV::K() { return mir::KomunikatyLubOkienne(Komunikaty); }

bool TFormImportCSV::Podglad(const QString& tekst)
{
    if (PodgladDanych)
        return PodgladDanych(tekst);
    QMessageBox m(QMessageBox::Information, QStringLiteral("Podgląd danych"), tekst,
                  QMessageBox::Ok | QMessageBox::Cancel, this);
    m.setTextFormat(Qt::PlainText);
    return m.exec() == QMessageBox::Ok;
}

QList<QComboBox*> TFormImportCSV::PowiazaniaPacjentaLista() const
{
    // In the order of the patient values (mir::import::PolePacjenta).
    return {AdvComboBoxPoleImie,      AdvComboBoxPoleNazwisko, AdvComboBoxPolePESEL,
            AdvComboBoxPoleKod,       AdvComboBoxPoleMiejscowosc, AdvComboBoxPoleUlica,
            AdvComboBoxPoleNumerDomu, AdvComboBoxPoleNumerMiesykania, AdvComboBoxTelefon,
            AdvComboBoxOdzial,        AdvComboBoxUwagi};
}

QList<QComboBox*> TFormImportCSV::PowiazaniaWizytyLista() const
{
    // In the order of the visit values (mir::import::PoleWizyty).
    return {AdvComboBoxWizytaNazwa,      AdvComboBoxWizytaData,      AdvComboBoxWizytaPESEL,
            AdvComboBoxWizytaICD10,      AdvComboBoxWizytaRozpozanie, AdvComboBoxWizytaZalecenia,
            AdvComboBoxWizytaRecepta,    AdvComboBoxWizytaOpis};
}

void TFormImportCSV::Przygotuj(mir::TADOQuery& pacjenci, mir::TADOQuery& druga, int tryb, const QString&)
{
    m_pacjenci = &pacjenci;
    m_wizyty = &druga;
    Tryb = tryb;
    CSVFileName->clear();
    for (QComboBox* c : PowiazaniaPacjentaLista()) {
        c->clear();
        c->addItem(kPomin);
        c->setCurrentIndex(-1);
    }
}

int TFormImportCSV::ShowModal() { return exec(); }

void TFormImportCSV::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TFormImportCSV::FormActivate()
{
    AdvEditNazwa->setText(Ust.NazwaUslugiDom);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheetPacjenci), Tryb == 1);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheetPDF), Tryb == 2);
    PageControl1->setCurrentWidget(Tryb == 2 ? TabSheetPDF : TabSheetPacjenci);
}

bool TFormImportCSV::CzytajLinie(const QString& plik, QStringList& linie)
{
    if (plik.isEmpty()) {
        K().Pokaz(QStringLiteral("Wskaż plik z danymi!"));
        return false;
    }
    QString tekst, blad;
    if (!QFileInfo(plik).isFile()) {
        K().Pokaz(QStringLiteral("Nie można otworzyć pliku: ") + plik);
        return false;
    }
    if (!CzytajPlikImportu(plik, tekst, &blad)) {
        K().Pokaz(blad);
        return false;
    }
    linie = LinieTekstu(tekst);
    return true;
}

void TFormImportCSV::WczytajNaglowek(const QString& plik, const QString& separator, const QList<QComboBox*>& listy)
{
    QString tekst, blad;
    if (!QFileInfo(plik).isFile())
        return;
    if (!CzytajPlikImportu(plik, tekst, &blad)) {
        K().Pokaz(blad);
        return;
    }
    const QStringList linie = LinieTekstu(tekst);
    if (linie.isEmpty()) {
        K().Pokaz(QStringLiteral("Plik jest pusty!"));
        return;
    }
    QStringList kolumny;
    PodzielWierszCSV(*MirDM, linie.first(), separator.isEmpty() ? QLatin1Char(';') : separator.at(0), kolumny);
    for (QComboBox* c : listy) {
        c->clear();
        c->addItem(kPomin);
        c->addItems(kolumny);
        c->setCurrentIndex(-1);
    }
    K().Pokaz(kWczytano);
}

void TFormImportCSV::Button2Click()
{
    WczytajNaglowek(CSVFileName->text(), AdvComboBoxSep->currentText(), PowiazaniaPacjentaLista());
}

void TFormImportCSV::Button8Click()
{
    WczytajNaglowek(AdvFileNameEditCSVWizyty->text(), AdvComboBoxSepWizyty->currentText(), PowiazaniaWizytyLista());
}

void TFormImportCSV::ImportujDane(QObject* nadawca)
{
    if (!MirDM)
        return;
    QStringList linie;
    if (!CzytajLinie(CSVFileName->text(), linie))
        return;
    if (Kolumna(AdvComboBoxPolePESEL) < 0) {
        K().Pokaz(QStringLiteral("Przypisz pole z pliku do pola PESEL!"));
        return;
    }
    PowiazaniaPacjenta p;
    const QList<QComboBox*> listy = PowiazaniaPacjentaLista();
    for (int i = 0; i < PP_Liczba; ++i)
        p.kolumna[i] = Kolumna(listy[i]);
    p.czesc[PP_Imie] = CzescPola(qMax(0, ComboBoxImie->currentIndex()));
    p.czesc[PP_Nazwisko] = CzescPola(qMax(0, ComboBoxNaz->currentIndex()));
    p.czesc[PP_Kod] = CzescPola(qMax(0, ComboBoxKod->currentIndex()));
    p.czesc[PP_Miejscowosc] = CzescPola(qMax(0, ComboBoxMiej->currentIndex()));
    const Unikatowosc u = AdvComboBoxUnikatowosc->currentIndex() == 1 ? Unikatowosc::PeselLubDane : Unikatowosc::Pesel;

    PodgladPacjenta podglad;
    if (!nadawca) {
        podglad = [this](const WartosciPacjenta& w, const QString& data) {
            QString t = QStringLiteral("Imię: ") + w.pole[PP_Imie] + QStringLiteral("\nNazwisko: ") + w.pole[PP_Nazwisko] +
                        QStringLiteral("\nPESEL: ") + w.pole[PP_Pesel];
            if (!data.isEmpty())
                t += QStringLiteral("\nData urodzenia: ") + data;
            t += QStringLiteral("\nKod: ") + w.pole[PP_Kod] + QStringLiteral("\nMiejscowość: ") + w.pole[PP_Miejscowosc] +
                 QStringLiteral("\nUlica: ") + w.pole[PP_Ulica] + QStringLiteral("\nNumer domu: ") +
                 w.pole[PP_NumerDomu] + QStringLiteral("\nNumer mieszkania: ") + w.pole[PP_NumerMieszkania] +
                 QStringLiteral("\nTelefon: ") + w.pole[PP_Telefon] + QStringLiteral("\nOddział NFZ: ") +
                 w.pole[PP_Oddzial] + QStringLiteral("\nUwagi: ") + w.pole[PP_Uwagi] +
                 QStringLiteral("\n\nKliknij OK aby zobaczyć następny rekord.");
            return Podglad(t);
        };
    }
    // A row without a bound column ends the command through the program's error display.
    const WynikImportuPacjentow w = ImportujPacjentow(*MirDM, linie, Separator(AdvComboBoxSep), p, u, podglad);
    if (!nadawca)
        return;
    if (w.blad)
        K().Pokaz(QStringLiteral("Błąd w linii z numerem PESEL ") + w.peselBledu);
    K().Pokaz(QStringLiteral("Dane zostały wczytane:\n\nLiczba rekordów: ") + QString::number(w.liczniki.rekordy) +
              QStringLiteral("\n\nWstawiono: ") + QString::number(w.liczniki.wstawione) +
              QStringLiteral("\n\nOdrzucono [PESEL już jest w bazie]: ") + QString::number(w.liczniki.odrzucone));
}

void TFormImportCSV::ImportujWizyty(QObject* nadawca)
{
    if (!MirDM)
        return;
    QStringList linie;
    if (!CzytajLinie(AdvFileNameEditCSVWizyty->text(), linie))
        return;
    if (Kolumna(AdvComboBoxWizytaPESEL) < 0) {
        K().Pokaz(QStringLiteral("Przypisz pole z pliku do pola PESEL!"));
        return;
    }
    PowiazaniaWizyty p;
    const QList<QComboBox*> listy = PowiazaniaWizytyLista();
    for (int i = 0; i < PW_Liczba; ++i)
        p.kolumna[i] = Kolumna(listy[i]);
    PodgladWizyty podglad;
    if (!nadawca) {
        podglad = [this](const WartosciWizyty& w) {
            return Podglad(QStringLiteral("Nazwa: ") + w.pole[PW_Nazwa] + QStringLiteral("\nData: ") + w.pole[PW_Data] +
                           QStringLiteral("\nICD-10: ") + w.pole[PW_ICD10] + QStringLiteral("\nPESEL: ") +
                           w.pole[PW_Pesel] + QStringLiteral("\nRozpoznanie: ") + w.pole[PW_Rozpoznanie] +
                           QStringLiteral("\nRecepta: ") + w.pole[PW_Recepta] + QStringLiteral("\nZalecenia: ") +
                           w.pole[PW_Zalecenia] + QStringLiteral("\nOpis: ") + w.pole[PW_Opis] +
                           QStringLiteral("\n\nKliknij OK aby zobaczyć następny rekord."));
        };
    }
    // The visits go through the connection itself, so the visits tab works in mode 2 too, where the window
    // was given no visit query.
    const WynikImportuWizyt w =
        mir::import::ImportujWizyty(*MirDM, PodzielNaRekordyWizyt(linie), Separator(AdvComboBoxSepWizyty), p, podglad);
    for (const QString& b : w.bledy)
        K().Pokaz(b);
    if (!nadawca || !w.bledy.isEmpty())
        return;
    K().Pokaz(QStringLiteral("Dane zostały wczytane:\n\nLiczba rekordów: ") + QString::number(w.liczniki.rekordy) +
              QStringLiteral("\n\nWstawiono: ") + QString::number(w.liczniki.wstawione) +
              QStringLiteral("\n\nOdrzucono [brak pacjenta PESEL w bazie]: ") + QString::number(w.liczniki.odrzucone));
}

void TFormImportCSV::Button12Click()
{
    if (!MirDM)
        return;
    if (!K().ZapytajTak(QStringLiteral("Uwaga"), QStringLiteral("Czy chcesz usunąć wszystkie zaimportowane wcześniej wizyty?")))
        return;
    if (UsunZaimportowaneWizyty(MirDM->ADOBazaMirovel))
        K().Pokaz(QStringLiteral("Wizyty zostały usunięte!"));
    else
        K().Pokaz(QStringLiteral("Nie udało się usunąć zaimportowanych wizyt."));
}

void TFormImportCSV::Button3Click()
{
    const QStringList pliki = WyborPlikowPDF ? WyborPlikowPDF()
                                             : QFileDialog::getOpenFileNames(
                                                   this, QString(), QString(),
                                                   QStringLiteral("Pliki PDF (*.pdf);;Wszystkie pliki (*)"));
    for (const QString& p : pliki) {
        const QFileInfo fi(p);
        if (!fi.isFile())
            continue;
        auto* e = new QTreeWidgetItem(ListViewPliki);
        e->setText(0, fi.fileName());
        e->setText(1, QDir::toNativeSeparators(fi.absolutePath()) + QDir::separator());
    }
}

void TFormImportCSV::Button6Click() { qDeleteAll(ListViewPliki->selectedItems()); }

QString TFormImportCSV::FolderDanychImportu() const
{
    return FolderDanych.isEmpty() ? mir::Foldery().FolderDanych : FolderDanych;
}

void TFormImportCSV::Button7Click()
{
    if (!MirDM)
        return;
    while (ListViewPliki->topLevelItemCount() > 0) {
        QTreeWidgetItem* e = ListViewPliki->topLevelItem(0);
        const QString nazwa = e->text(0);
        const QString folder = QDir::fromNativeSeparators(e->text(1));
        const QString przeniesione = mir::DolaczDoFolderu(folder, QStringLiteral("PDF_IMPORTED_FILES"));
        if (::mkdir(QFile::encodeName(przeniesione).constData(), 0700) != 0 && errno != EEXIST) {
            K().Pokaz(QStringLiteral("Błąd podczas obsługi pliku: ") + nazwa);
            return;
        }
        const WynikPlikuPDF w = ImportujPlikPDF(*MirDM, FolderDanychImportu(), nazwa,
                                                mir::DolaczDoFolderu(folder, nazwa), IdStanowiska, AdvEditNazwa->text());
        if (!w.ok) {
            for (const QString& k : w.komunikaty)
                K().Pokaz(k);
            K().Pokaz(QStringLiteral("Błąd podczas obsługi pliku: ") + nazwa);
            return;
        }
        if (!PrzeniesBezZastepowania(mir::DolaczDoFolderu(folder, nazwa), mir::DolaczDoFolderu(przeniesione, nazwa))) {
            K().Pokaz(QStringLiteral("Plik został obsłużony ale nie można go przenieść do folderu [PDF_IMPORTED_FILES]. "
                                     "Przenieś plik ręcznie i usuń go z listy. ") +
                      nazwa);
            return;
        }
        delete e;
    }
}

#include "moc_Importcsv.cpp"
