// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "forms/ui/TFormOswiadczenie.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/slowniki/SzablonyOpisow.h"
#include "forms/ui/FormularzWpisuOkna.h"
#include "forms/ui/TFormMedycynaPracy_Wspolne.h"
#include "forms/ui/TFormSkierowanie.h"
#include "shell/Ustawienia.h"

using namespace medycyna;

TFormOswiadczenie::TFormOswiadczenie(QWidget* parent) : OknoDokumentuLekarskiego(parent)
{
    setObjectName(QStringLiteral("FormOswiadczenie"));
    setWindowTitle(QStringLiteral("Zgodna na wykonanie zabiegu"));
    auto* glowny = new QVBoxLayout(this);

    AdvEditSzablon = Edycja("AdvEditSzablon");
    glowny->addWidget(ZPodpisem(QStringLiteral("Nazwa dokumentu"), AdvEditSzablon));

    auto* grupa = Nazwany(new QGroupBox(QStringLiteral("  Dane pacjenta  "), this), "GroupBoxPacjent");
    auto* g = new QGridLayout(grupa);
    AdvEditPacjentPacjentNazwa = Edycja("AdvEditPacjentPacjentNazwa");
    AdvEditPacjentPacjentDataUr = Edycja("AdvEditPacjentPacjentDataUr");
    AdvEditPacjentPacjentAdres = Edycja("AdvEditPacjentPacjentAdres");
    g->addWidget(ZPodpisem(QStringLiteral("Imię i nazwisko"), AdvEditPacjentPacjentNazwa), 0, 0);
    g->addWidget(ZPodpisem(QStringLiteral("Data urodzenia"), AdvEditPacjentPacjentDataUr), 0, 1);
    g->addWidget(ZPodpisem(QStringLiteral("Adres zamieszkania"), AdvEditPacjentPacjentAdres), 1, 0, 1, 2);
    g->setColumnStretch(0, 2);
    g->setColumnStretch(1, 1);
    glowny->addWidget(grupa);

    auto* z = new QGridLayout;
    AdvEditPacjentLekarz = Edycja("AdvEditPacjentLekarz");
    AdvEditNazwaZabiegu = Edycja("AdvEditNazwaZabiegu");
    AdvDateTimePicker1 = Nazwany(new QDateTimeEdit(QDateTime::currentDateTime()), "AdvDateTimePicker1");
    AdvDateTimePicker1->setDisplayFormat(QStringLiteral("dd-MM-yyyy hh:mm"));
    AdvDateTimePicker1->setCalendarPopup(true);
    AdvEditNazwaZnieczulenia = Edycja("AdvEditNazwaZnieczulenia");
    AdvEditNazwaZnieczulenia->setText(QStringLiteral("miejscowym dożylnym ogólnym"));
    z->addWidget(ZPodpisem(QStringLiteral("Imię i nazwisko lekarza"), AdvEditPacjentLekarz), 0, 0);
    z->addWidget(ZPodpisem(QStringLiteral("Nazwa zabiegu"), AdvEditNazwaZabiegu), 0, 1);
    z->addWidget(ZPodpisem(QStringLiteral("Data wykonania zabiegu"), AdvDateTimePicker1), 1, 0);
    z->addWidget(ZPodpisem(QStringLiteral("Rodzaj znieczulenia"), AdvEditNazwaZnieczulenia), 1, 1);
    z->setColumnStretch(0, 1);
    z->setColumnStretch(1, 1);
    glowny->addLayout(z);

    MemoTrescSzablonu = Memo("MemoTrescSzablonu", 220);
    MemoTrescSzablonu->setMinimumHeight(160);
    MemoTrescSzablonu->setMaximumHeight(QWIDGETSIZE_MAX);
    MemoTrescSzablonu->setTabChangesFocus(false);
    auto* naglowekSzablonu = new QHBoxLayout;
    naglowekSzablonu->addWidget(Etykieta(QStringLiteral("Szablon zgody")));
    naglowekSzablonu->addStretch(1);
    Button2 = Nazwany(new QPushButton(QStringLiteral("Przywróć treść domyślną")), "Button2");
    Button2->setAutoDefault(false);
    naglowekSzablonu->addWidget(Button2);
    glowny->addLayout(naglowekSzablonu);
    glowny->addWidget(MemoTrescSzablonu, 1);
    glowny->addWidget(skierowania::UtworzPrzyciski(this, [this] { ButtonZapiszClick(); }));
    resize(700, 620);

    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

TFormOswiadczenie::~TFormOswiadczenie() = default;

void TFormOswiadczenie::FormActivate()
{
    if (const std::optional<MirStanowisko> st = ListaWszystkichStanowisk.Znajdz(IdStanowiska)) {
        MemoTrescSzablonu->setPlainText(st->SzablonZgody);
        AdvEditPacjentLekarz->setText(st->NAZWA_LEKARZA);
    } else {
        MemoTrescSzablonu->clear();
        AdvEditPacjentLekarz->clear();
    }
    AdvEditSzablon->setText(Ust.NazwaDokumentuZgody);
}

void TFormOswiadczenie::ButtonZapiszClick()
{
    if (ListaWszystkichStanowisk.CzyIstnieje(IdStanowiska)) {
        const QString lekarz = AdvEditPacjentLekarz->text();
        const QString szablon = MemoTrescSzablonu->toPlainText();
        // The station in memory takes the text only once it is stored, so that what the dialog shows next
        // time is what a restart would show.
        if (MirDM && ZapiszSzablonZgody(*MirDM, IdStanowiska, lekarz, szablon)) {
            ListaWszystkichStanowisk.UstawSzablonZgody(IdStanowiska, lekarz, szablon);
            ListaStanowisk.UstawSzablonZgody(IdStanowiska, lekarz, szablon);
        } else {
            mir::KomunikatyLubOkienne(Komunikaty).Pokaz(
                QStringLiteral("Nie można zapisać szablonu zgody dla stanowiska."));
        }
    }
    Ust.NazwaDokumentuZgody = AdvEditSzablon->text();
    KopiujWartosci();
    const QDateTime planowany = AdvDateTimePicker1->dateTime();
    Wartosci.Teksty.insert(QStringLiteral("AdvDateTimePicker1"), planowany.toString(QStringLiteral("dd-MM-yyyy")));
    Wartosci.Teksty.insert(QStringLiteral("AdvDateTimePicker1Godzina"), planowany.toString(QStringLiteral("hh:mm")));
    done(mrOk);
}

void TFormOswiadczenie::Button2Click() { MemoTrescSzablonu->setPlainText(DomyslnySzablonZgody()); }

void TFormOswiadczenie::DodajDoWpisu(FormularzWpisuOkna& wpis)
{
    wpis.DodajZnacznik(
        QStringLiteral("Stanowisko"), [this](const QVariant& v) { IdStanowiska = v.toInt(); },
        [this] { return QVariant(IdStanowiska); });
    wpis.DodajOperacje(QStringLiteral("FormActivate"), [this](const QVariantList&) {
        FormActivate();
        return QVariant();
    });
}

#include "moc_TFormOswiadczenie.cpp"
