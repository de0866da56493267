// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "forms/ui/TFormKartaInformacyjna.h"

#include <QtCore/QDate>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/Slowniki.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWizyt.h"
#include "forms/WyborICD10.h"
#include "forms/ui/FormularzWpisuOkna.h"
#include "forms/ui/KalendarzPodreczny.h"
#include "forms/ui/PanelPacjentaDokumentu.h"
#include "forms/ui/TFormMedycynaPracy_Wspolne.h"
#include "forms/ui/TFormSkierowanie.h"

using namespace medycyna;
using skierowania::PrzyciskSlownika;
using skierowania::ZPrzyciskiem;

namespace mir {

// SpeedButtonZaleceniaClick() passes in the memo's text and caret. Example: `tekst` "abc",
// `pozycja` 3 and the entries "x" and "y" make an insertion of 5 characters, "\nx\ny\n", so the
// text becomes "abc\nx\ny\n" and `nowaPozycja` 8. With `pozycja` 0 there is no leading break:
// "x\ny\nabc" and 4.
QString WstawZaleceniaPrzyKursorze(const QString& tekst, int pozycja, const QStringList& wpisy, int* nowaPozycja)
{
    QString wstawka;
    for (const QString& w : wpisy)
        wstawka += w + QLatin1Char('\n');
    // A caret outside the text moves to the nearer end: in a text of 3 characters, -1 counts as 0
    // and 10 as 3.
    const int p = qBound(0, pozycja, int(tekst.size()));
    // The leading break is part of the insertion, so it has to be in `wstawka` before the size is
    // taken for the new caret.
    if (p > 0)
        wstawka.prepend(QLatin1Char('\n'));
    if (nowaPozycja)
        *nowaPozycja = p + int(wstawka.size());
    return tekst.left(p) + wstawka + tekst.mid(p);
}

}  // namespace mir

namespace {

// Both ends of the treatment period start on today, so an untouched period is a single day and
// passes the check in ButtonZapiszClick().
QDateEdit* Data(const char* nazwa)
{
    auto* d = Nazwany(new QDateEdit, nazwa);
    d->setDisplayFormat(kFormatDaty);
    d->setCalendarPopup(true);
    d->setDate(QDate::currentDate());
    return d;
}

}  // namespace

TFormKartaInformacyjna::TFormKartaInformacyjna(QWidget* parent) : OknoDokumentuLekarskiego(parent)
{
    setObjectName(QStringLiteral("FormKartaInformacyjna"));
    setWindowTitle(QStringLiteral("Karta informacyjna"));
    auto* glowny = new QVBoxLayout(this);

    const dokumenty::PanelPacjentaDokumentu pacjent = dokumenty::UtworzPanelPacjentaDokumentu(this, true);
    AdvEditPacjentPacjentNazwa = pacjent.Nazwa;
    AdvEditPacjentPESEL = pacjent.Pesel;
    AdvEditPacjentPacjentAdres = pacjent.Adres;
    AdvEditNazwaTELEFON = pacjent.Telefon;
    glowny->addWidget(pacjent.Grupa);

    MemoTresc = Memo("MemoTresc", 60);
    glowny->addWidget(MemoTresc);

    auto* okres = new QHBoxLayout;
    DateTimePickerOd = Data("DateTimePickerOd");
    DateTimePickerDo = Data("DateTimePickerDo");
    okres->addWidget(new QLabel(QStringLiteral("Leczony w dniach od")));
    okres->addWidget(DateTimePickerOd);
    okres->addWidget(new QLabel(QStringLiteral("do")));
    okres->addWidget(DateTimePickerDo);
    okres->addStretch(1);
    glowny->addLayout(okres);

    auto* g = new QGridLayout;
    glowny->addLayout(g, 1);
    int w = 0;
    // Puts a label and its field into the next grid row. `w` is captured by reference and grows
    // with each call, so the order of the calls is the order on screen, and after the five calls
    // `w` is 5, the first free row, which takes the stretch.
    auto wiersz = [&](const QString& etykieta, QWidget* pole) {
        g->addWidget(new QLabel(etykieta), w, 0, Qt::AlignTop | Qt::AlignLeft);
        g->addWidget(pole, w++, 1);
    };
    MemoRozpoznanie = Memo("MemoRozpoznanie", 52);
    SpeedButton5 = PrzyciskSlownika("SpeedButton5");
    SpeedButton5->setToolTip(QStringLiteral("Słownik rozpoznań"));
    wiersz(QStringLiteral("Rozpoznanie ICD-10"), ZPrzyciskiem(MemoRozpoznanie, SpeedButton5));
    MemoRozpoznanieWlasne = Memo("MemoRozpoznanieWlasne", 52);
    SpeedButton2 = PrzyciskSlownika("SpeedButton2");
    wiersz(QStringLiteral("Rozpoznanie kliniczne"), ZPrzyciskiem(MemoRozpoznanieWlasne, SpeedButton2));
    // This memo holds the treatment: its row is labelled "Leczenie" and its button opens the
    // "KARTA_INFO" dictionary.
    MemoBadaniaWykonane = Memo("MemoBadaniaWykonane", 52);
    SpeedButtonleczenie = PrzyciskSlownika("SpeedButtonleczenie");
    wiersz(QStringLiteral("Leczenie"), ZPrzyciskiem(MemoBadaniaWykonane, SpeedButtonleczenie));
    MemoZalecenia = Memo("MemoZalecenia", 64);
    SpeedButtonZalecenia = PrzyciskSlownika("SpeedButtonZalecenia");
    SpeedButtonZalecenia->setToolTip(QStringLiteral("Słownik zaleceń"));
    wiersz(QStringLiteral("Zalecenia lekarskie"), ZPrzyciskiem(MemoZalecenia, SpeedButtonZalecenia));
    // A plain line edit, so it can stand empty when there is no follow-up date; a QDateEdit would
    // hold some date at all times.
    AdvDateTimePickerData = Edycja("AdvDateTimePickerData");
    AdvDateTimePickerData->setMaximumWidth(120);
    SpeedButton1 = Nazwany(new QToolButton, "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Kalendarz"));
    auto* kontrola = new QWidget;
    auto* kl = new QHBoxLayout(kontrola);
    kl->setContentsMargins(0, 0, 0, 0);
    kl->addWidget(AdvDateTimePickerData);
    kl->addWidget(SpeedButton1);
    kl->addStretch(1);
    wiersz(QStringLiteral("Data kontroli"), kontrola);
    g->setColumnStretch(1, 1);
    // Spare height goes below the fields, so each label stays level with its field.
    g->setRowStretch(w, 1);

    glowny->addWidget(skierowania::UtworzPrzyciski(this, [this] { ButtonZapiszClick(); }));
    resize(660, 640);

    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        skierowania::WstawZeSlownika(QStringLiteral("BADANIA_ROZP_WLASNE"), QStringLiteral("Rozpoznania kliniczne"),
                                     MemoRozpoznanieWlasne);
    });
    connect(SpeedButtonleczenie, &QToolButton::clicked, this, [this] {
        skierowania::WstawZeSlownika(QStringLiteral("KARTA_INFO"), QStringLiteral("Leczenie"), MemoBadaniaWykonane);
    });
    connect(SpeedButtonZalecenia, &QToolButton::clicked, this, [this] { SpeedButtonZaleceniaClick(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
}

TFormKartaInformacyjna::~TFormKartaInformacyjna() = default;

void TFormKartaInformacyjna::FormActivate(bool zNadawca)
{
    // Only the memos and the follow-up date are cleared here; the patient's fields and the
    // treatment period keep their values.
    if (zNadawca)
        for (QPlainTextEdit* m : {MemoRozpoznanie, MemoRozpoznanieWlasne, MemoTresc, MemoZalecenia, MemoBadaniaWykonane})
            m->clear();
    AdvDateTimePickerData->clear();
}

void TFormKartaInformacyjna::ButtonZapiszClick()
{
    // Equal dates pass, as a treatment may begin and end on the same day.
    if (DateTimePickerDo->date() < DateTimePickerOd->date()) {
        mir::KomunikatyLubOkienne(Komunikaty).Pokaz(
            QStringLiteral("Data w polu [do] nie może być wcześniejsza niż data w polu [od]"));
        return;
    }
    KopiujWartosci();
    done(mrOk);
}

void TFormKartaInformacyjna::SpeedButton5Click()
{
    dokumenty::WstawLinieICD10(MemoRozpoznanie);
}

void TFormKartaInformacyjna::SpeedButtonZaleceniaClick()
{
    UslugiWizyt* wizyty = RejestrUslug().wizyty;
    uslugi::TFormSlownikWybor& s = wizyty->FormSlownikWybor();
    // The dictionary window belongs to the service, not to this dialog, so it is set up before
    // each showing instead of relying on its earlier settings.
    s.UstawSlownik(QStringLiteral("Słownik zaleceń"), 3, true, QString(), 0, false);
    if (s.ShowModal() != mrOk)
        return;
    // Only the caret position is used: text selected in the memo is not replaced, the entries go
    // in beside it.
    QTextCursor kursor = MemoZalecenia->textCursor();
    int nowa = 0;
    // setPlainText() moves the caret and drops the undo history, so the position after the
    // insertion is worked out beforehand, in `nowa`, and set again below.
    MemoZalecenia->setPlainText(
        mir::WstawZaleceniaPrzyKursorze(MemoZalecenia->toPlainText(), kursor.position(), s.Wynik().Wybrane, &nowa));
    kursor = MemoZalecenia->textCursor();
    // The limit keeps the caret inside the document should the memo hold fewer characters than the
    // computed string.
    kursor.setPosition(qMin(nowa, int(MemoZalecenia->toPlainText().size())));
    MemoZalecenia->setTextCursor(kursor);
}

void TFormKartaInformacyjna::SpeedButton1Click() { mir::PokazKalendarzPodreczny(AdvDateTimePickerData); }

void TFormKartaInformacyjna::DodajDoWpisu(FormularzWpisuOkna& wpis)
{
    // Makes FormActivate() callable by name, with `zNadawca` as the first argument. Without
    // arguments it counts as false: the memos keep their text and only the follow-up date is
    // emptied.
    wpis.DodajOperacje(QStringLiteral("FormActivate"), [this](const QVariantList& a) {
        FormActivate(!a.isEmpty() && a.first().toBool());
        return QVariant();
    });
}

#include "moc_TFormKartaInformacyjna.cpp"
