// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "forms/ui/TFormZaswiadczenieNiepenosprawnosc.h"

#include <QtCore/QEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/db/MirovelBazaModule.h"
#include "forms/DokumentyUrzedowe.h"
#include "forms/ui/FormularzWpisuOkna.h"
#include "forms/ui/TFormMedycynaPracy_Wspolne.h"
#include "forms/ui/TFormSkierowanie.h"

using namespace medycyna;

namespace {

// Collects the data of a disability certificate: the patient's fields, seven descriptive memos
// with dictionaries, and a few yes/no and year answers. The table kMemo drives the memos: row i
// describes a memo and its button, and both widgets carry i + 1 as their Tag, from which
// SpeedButton15Click finds the row again. A button click calls that method directly, a double
// click in a memo reaches it through eventFilter. UstawPacjenta refills and resets the dialog for
// a patient, and Wpis offers the same step as a named operation of the entry.
struct MemoZaswiadczenia {
    const char* memo;
    const char* przycisk;
    // Holds Polish letters, as the title does, so both must be read with fromUtf8; fromLatin1
    // would garble them.
    const char* etykieta;
    // The dictionary key need not be unique: the first three rows share ZOSZ_CHOROBY.
    const char* klucz;
    // Used twice: as the button's tooltip and as the title passed on when the dictionary is
    // opened.
    const char* tytul;
};

// By Tag, from 1.
const MemoZaswiadczenia kMemo[7] = {
    {"MemoNumer1", "SpeedButton15", "Rozpoznanie choroby zasadniczej", "ZOSZ_CHOROBY", "Słownik chorób"},
    {"MemoNumer2", "SpeedButton16", "Przebieg schorzenia podstawowego", "ZOSZ_CHOROBY", "Słownik chorób"},
    {"MemoNumer3", "SpeedButton1", "Uszkodzenia innych narządów i układów oraz choroby współistniejące", "ZOSZ_CHOROBY",
     "Słownik chorób"},
    {"MemoNumer4", "SpeedButton2", "Ocena wyników leczenia, rokowania", "ZOSZ_OCENA", "Słownik oceny wyników leczenia"},
    {"MemoNumer5", "SpeedButton3",
     "Używane zaopatrzenie ortopedyczne i sprzęt reh. ewentualne potrzeby w tym zakresie", "ZOSZ_SPRZETREH",
     "Słownik zaopatrzenie ortopedyczne i sprzęt reh."},
    {"MemoNumer6", "SpeedButton4", "Wykaz wykonanych badań dodatkowych", "ZOSZ_WYNIKI",
     "Słownik wyników badań pomocniczych"},
    {"MemoNumer7", "SpeedButton5", "Wykaz istotnych konsultacji specjalistycznych", "ZOSZ_KONS_SPEC",
     "Słownik konsultacji specjalistycznych"},
};

// A panel whose caption button folds its content away and back.
QWidget* PanelZwijany(const char* nazwa, const QString& tytul, QWidget* tresc)
{
    // Created without a parent; the caller must put the panel into a layout, which then takes
    // ownership.
    auto* panel = Nazwany(new QWidget, nazwa);
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    auto* naglowek = new QToolButton;
    // The suffix keeps the heading's object name apart from the panel's: AdvPanelZdolnosc gets
    // AdvPanelZdolnoscNaglowek.
    naglowek->setObjectName(QString::fromLatin1(nazwa) + QStringLiteral("Naglowek"));
    naglowek->setText(tytul);
    naglowek->setCheckable(true);
    // Checked means unfolded. This runs before the connection below exists, so the matching down
    // arrow has to be set by hand.
    naglowek->setChecked(true);
    naglowek->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    naglowek->setArrowType(Qt::DownArrow);
    naglowek->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // With the content as the context object, Qt drops the connection when the content is
    // destroyed, so the lambda cannot reach a deleted widget.
    QObject::connect(naglowek, &QToolButton::toggled, tresc, [naglowek, tresc](bool rozwiniety) {
        // Folding only hides the content: its controls keep their values and can still be read.
        tresc->setVisible(rozwiniety);
        naglowek->setArrowType(rozwiniety ? Qt::DownArrow : Qt::RightArrow);
    });
    l->addWidget(naglowek);
    l->addWidget(tresc, 1);
    return panel;
}

// The order matters, because the defaults are set by index: 0 is "Tak", 1 is "Nie".
QStringList TakNie() { return {QStringLiteral("Tak"), QStringLiteral("Nie")}; }

}  // namespace

TFormZaswiadczenieNiepenosprawnosc::TFormZaswiadczenieNiepenosprawnosc(QWidget* parent) : OknoWpisu(parent)
{
    setObjectName(QStringLiteral("FormZaswiadczenieNiepenosprawnosc"));
    setWindowTitle(QStringLiteral("Zaświadczenie lekarskie [Orzekanie o Niepełnosprawności]"));
    auto* glowny = new QVBoxLayout(this);

    auto* pacjent = Nazwany(new QGroupBox(QStringLiteral("  Dane pacjenta  ")), "GroupBoxPacjent");
    auto* gp = new QGridLayout(pacjent);
    const struct {
        // The address of the member pointer, not its value, since the members are still null here
        // and the loop fills them in. The PESEL row, for example, sets AdvEditPESEL and puts it at
        // row 0, column 2.
        QLineEdit** pole;
        const char* nazwa;
        const char* etykieta;
        int wiersz, kolumna;
    } pola[] = {
        {&AdvEditPacjentPacjentNazwisko, "AdvEditPacjentPacjentNazwisko", "Nazwisko", 0, 0},
        {&AdvEditPacjentPacjentImie, "AdvEditPacjentPacjentImie", "Imie", 0, 1},
        {&AdvEditPESEL, "AdvEditPESEL", "PESEL", 0, 2},
        {&AdvEditPacjentPacjentDataUr, "AdvEditPacjentPacjentDataUr", "Data urodzenia", 0, 3},
        {&AdvEditMiejsceUrodzenia, "AdvEditMiejsceUrodzenia", "Miejsce urodzenia", 0, 4},
        {&AdvEditAdrKod, "AdvEditAdrKod", "Kod pocztowy", 1, 0},
        {&AdvEditAdrMsc, "AdvEditAdrMsc", "Miejscowość", 1, 1},
        {&AdvEditAdrUlica, "AdvEditAdrUlica", "Ulica", 1, 2},
        {&AdvEditAdrUlicaNr, "AdvEditAdrUlicaNr", "Numer", 1, 3},
        {&AdvEditNazwaDokumentuSeria, "AdvEditNazwaDokumentuSeria", "Seria i numer dok. tożsamości", 1, 4},
    };
    for (const auto& p : pola) {
        *p.pole = Edycja(p.nazwa);
        gp->addWidget(ZPodpisem(QString::fromUtf8(p.etykieta), *p.pole), p.wiersz, p.kolumna);
    }
    glowny->addWidget(pacjent);

    auto* data = new QHBoxLayout;
    DateTimePickerData = Nazwany(new QDateEdit, "DateTimePickerData");
    DateTimePickerData->setDisplayFormat(kFormatDaty);
    DateTimePickerData->setCalendarPopup(true);
    DateTimePickerData->setDate(QDate::currentDate());
    data->addStretch(1);
    data->addWidget(new QLabel(QStringLiteral("Data wystawienia zlecenia:")));
    data->addWidget(DateTimePickerData);
    glowny->addLayout(data);

    auto* memoTresc = new QWidget;
    auto* gm = new QGridLayout(memoTresc);
    for (int i = 0; i < 7; ++i) {
        const MemoZaswiadczenia& z = kMemo[i];
        MemoNumer[i] = Memo(z.memo, 52);
        // Tags start at 1 because a missing property reads as 0, which SpeedButton15Click can then
        // reject.
        MemoNumer[i]->setProperty("Tag", i + 1);
        // Mouse events of a scrollable text edit arrive at its viewport, so a filter on the memo
        // itself would miss the double clicks.
        MemoNumer[i]->viewport()->installEventFilter(this);
        PrzyciskiMemo[i] = skierowania::PrzyciskSlownika(z.przycisk);
        PrzyciskiMemo[i]->setProperty("Tag", i + 1);
        PrzyciskiMemo[i]->setToolTip(QString::fromUtf8(z.tytul));
        gm->addWidget(ZPodpisem(QString::fromUtf8(z.etykieta),
                                skierowania::ZPrzyciskiem(MemoNumer[i], PrzyciskiMemo[i])),
                      i, 0);
        // i is captured by value; a reference would dangle after the loop.
        connect(PrzyciskiMemo[i], &QToolButton::clicked, this, [this, i] { SpeedButton15Click(PrzyciskiMemo[i]); });
    }
    ObszarMemo = Nazwany(new QScrollArea, "ScrollBoxMemo");
    ObszarMemo->setWidget(memoTresc);
    // Lets the memos follow the width of the scroll area instead of keeping their own size.
    ObszarMemo->setWidgetResizable(true);
    AdvPanelRozpozania = PanelZwijany("AdvPanelRozpozania", QStringLiteral("Rozpoznanie i przebieg choroby"), ObszarMemo);
    glowny->addWidget(AdvPanelRozpozania, 1);

    auto* inne = new QWidget;
    auto* gi = new QGridLayout(inne);
    CBWglad = Lista("CBWglad", TakNie());
    CBWgladDokRok = Edycja("CBWgladDokRok");
    CBWgladOpiekaRok = Edycja("CBWgladOpiekaRok");
    CBWgladStalaOpieka = Lista("CBWgladStalaOpieka", TakNie());
    CBWgladNieDojazd = Lista("CBWgladNieDojazd", TakNie());
    // Unlike the patient table above, this one copies the pointers themselves, so the five
    // controls must be created before it.
    const struct {
        QWidget* pole;
        const char* etykieta;
    } odpowiedzi[] = {
        {CBWglad, "Lekarz ma pełny wgląd do dokumentacji medycznej pacjenta:"},
        {CBWgladDokRok, "Od kiedy pacjent posiada dokumentację medyczną? (rok)"},
        {CBWgladOpiekaRok, "Od kiedy pacjent pozostaje pod opieką lekarza wystawiającego zaświadczenie? (rok)"},
        {CBWgladStalaOpieka,
         "Pacjent wymaga opieki osoby drugiej ze względu na niemożność samodzielnej egzystencji"},
        {CBWgladNieDojazd,
         "Pacjent jest niezdolny do odbycia podróży celem udziału w posiedzeniu zespołu ds. orzekania"},
    };
    int w = 0;
    for (const auto& o : odpowiedzi) {
        auto* e = Etykieta(QString::fromUtf8(o.etykieta));
        e->setBuddy(o.pole);
        o.pole->setFixedWidth(80);
        gi->addWidget(e, w, 0);
        // The row number advances only here, after the label has used it, so a question and its
        // answer share a row.
        gi->addWidget(o.pole, w++, 1);
    }
    gi->setColumnStretch(0, 1);
    // Starting answers: "Tak" for access to the records, "Nie" for the other two. UstawPacjenta
    // sets the same three again, so change both places together.
    CBWglad->setCurrentIndex(0);
    CBWgladStalaOpieka->setCurrentIndex(1);
    CBWgladNieDojazd->setCurrentIndex(1);
    AdvPanelZdolnosc = PanelZwijany("AdvPanelZdolnosc", QStringLiteral("Inne:"), inne);
    glowny->addWidget(AdvPanelZdolnosc);

    glowny->addWidget(skierowania::UtworzPrzyciski(this, [this] { done(mrOk); }));
    resize(900, 720);
}

TFormZaswiadczenieNiepenosprawnosc::~TFormZaswiadczenieNiepenosprawnosc() = default;

int TFormZaswiadczenieNiepenosprawnosc::UstawPacjenta(int idKarty)
{
    mir::WierszKartoteki w;
    // An explicitly set Baza wins over the main connection. With neither, db stays null, the read
    // is skipped and the method ends with -1.
    mir::DbConnection* db = Baza ? Baza : (MirDM ? &MirDM->ADOBazaMirovel : nullptr);
    // A row that cannot be read still empties the patient's fields, so no earlier patient's data can be
    // printed; the place of birth typed for one patient never goes to another.
    const bool przeczytano = db && mir::CzytajWierszKartoteki(*db, idKarty, w);
    // For calls with 12, 12 and 15, all read, the place of birth survives the second call and is
    // cleared by the third.
    if (!przeczytano || idKarty != ostatniPacjent_)
        AdvEditMiejsceUrodzenia->clear();
    // After a failed read no patient counts as the last one, so the next patient read starts with
    // an empty place of birth, even if it is the same person as before the failure.
    ostatniPacjent_ = przeczytano ? idKarty : -1;
    // Success and failure share these assignments, so a field added to the form needs its line
    // here to be emptied for the next patient as well.
    AdvEditPacjentPacjentNazwisko->setText(w.Nazwisko);
    AdvEditPacjentPacjentImie->setText(w.Imie);
    AdvEditPESEL->setText(w.Pesel);
    AdvEditNazwaDokumentuSeria->setText(w.Dokument);
    AdvEditPacjentPacjentDataUr->setText(w.DataUrodzenia);
    AdvEditAdrKod->setText(w.KodPocztowy);
    AdvEditAdrMsc->setText(w.Miejscowosc);
    AdvEditAdrUlica->setText(w.Ulica);
    AdvEditAdrUlicaNr->setText(w.UlicaNumer);
    ObszarMemo->verticalScrollBar()->setValue(0);
    // The memos and answers below do not come from the row, so they are reset on every call, also
    // for the same patient.
    for (QPlainTextEdit* m : MemoNumer)
        m->clear();
    CBWglad->setCurrentIndex(0);
    CBWgladDokRok->clear();
    CBWgladOpiekaRok->clear();
    CBWgladStalaOpieka->setCurrentIndex(1);
    CBWgladNieDojazd->setCurrentIndex(1);
    return przeczytano ? 1 : -1;
}

void TFormZaswiadczenieNiepenosprawnosc::SpeedButton15Click(QObject* sender)
{
    // A null sender, or one without a Tag, gives 0 and is turned away by the range check, which
    // also protects both array accesses below.
    const int tag = sender ? sender->property("Tag").toInt() : 0;
    if (tag < 1 || tag > 7)
        return;
    const MemoZaswiadczenia& z = kMemo[tag - 1];
    // SpeedButton3, for example, carries Tag 5: row 4 of kMemo gives the key ZOSZ_SPRZETREH, and
    // the chosen text is meant for MemoNumer[4].
    skierowania::WstawZeSlownika(QString::fromLatin1(z.klucz), QString::fromUtf8(z.tytul), MemoNumer[tag - 1]);
}

bool TFormZaswiadczenieNiepenosprawnosc::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    // Other events skip the search and go straight to the base class.
    if (zdarzenie->type() == QEvent::MouseButtonDblClick)
        for (QPlainTextEdit* m : MemoNumer)
            if (m && m->viewport() == obiekt) {
                // The memo is passed rather than the viewport that got the event, because the Tag
                // is set on the memo.
                SpeedButton15Click(m);
                // Consumes the event, so the memo does not also select the word under the pointer.
                return true;
            }
    return OknoWpisu::eventFilter(obiekt, zdarzenie);
}

FormularzWpisuOkna& TFormZaswiadczenieNiepenosprawnosc::Wpis()
{
    // The entry is made on first use and then kept, so the operation is registered once and the
    // returned reference stays valid as long as the dialog owns the entry.
    if (!wpis_) {
        wpis_ = skierowania::NowyWpis(this, {});
        // A call without arguments passes -1 as the patient's id, and the caller gets
        // UstawPacjenta's 1 or -1 back.
        wpis_->DodajOperacje(QStringLiteral("UstawPacjenta"),
                             [this](const QVariantList& a) { return QVariant(UstawPacjenta(a.value(0, -1).toInt())); });
    }
    return *wpis_;
}

#include "moc_TFormZaswiadczenieNiepenosprawnosc.cpp"
