#include "forms/ui/TFormCzynnikiZagrozenia.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include "data/PytaniaIKomunikaty.h"
#include "forms/CzynnikiStanowiskowe.h"

TFormCzynnikiZagrozenia::TFormCzynnikiZagrozenia(QWidget* parent) : OknoWpisu(parent)
{
    setObjectName(QStringLiteral("FormCzynnikiZagrozenia"));
    setWindowTitle(QStringLiteral("Edycja czynników zagrożenia na stanowisku"));
    auto* glowny = new QVBoxLayout(this);

    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setMinimumHeight(32);
    Panel1->setTextFormat(Qt::PlainText);
    QFont f = Panel1->font();
    f.setBold(true);
    Panel1->setFont(f);
    glowny->addWidget(Panel1);

    auto* obszar = new QScrollArea(this);
    obszar->setObjectName(QStringLiteral("ScrollBox1"));
    obszar->setWidgetResizable(true);
    auto* wnetrze = new QWidget;
    auto* kolumna = new QVBoxLayout(wnetrze);
    obszar->setWidget(wnetrze);
    glowny->addWidget(obszar, 1);

    QGridLayout* siatka = nullptr;
    QGroupBox* grupa = nullptr;
    int wiersz = 0;
    auto nowaGrupa = [&](const char* nazwa, const QString& tytul) {
        grupa = new QGroupBox(tytul, wnetrze);
        grupa->setObjectName(QString::fromLatin1(nazwa));
        siatka = new QGridLayout(grupa);
        kolumna->addWidget(grupa);
        wiersz = 0;
    };
    auto pole = [&](const char* klucz, const QString& tekst, int kol = 0) {
        auto* c = new QCheckBox(tekst, grupa);
        c->setObjectName(QString::fromLatin1(klucz));
        Pola.insert(c->objectName(), c);
        siatka->addWidget(c, wiersz, kol);
    };
    auto etykieta = [&](const QString& tekst) {
        siatka->addWidget(new QLabel(tekst, grupa), wiersz++, 0, 1, 2);
    };
    auto tekst = [&](const char* klucz, const QString& opis) {
        auto* l = new QLabel(opis, grupa);
        auto* e = new QLineEdit(grupa);
        e->setObjectName(QString::fromLatin1(klucz));
        e->setProperty("vclClass", QStringLiteral("TLabeledEdit"));
        l->setBuddy(e);
        Teksty.insert(e->objectName(), e);
        siatka->addWidget(l, wiersz++, 0, 1, 2);
        siatka->addWidget(e, wiersz++, 0, 1, 2);
    };

    nowaGrupa("GroupBoxFizyczne", QStringLiteral("Czynniki fizyczne:"));
    pole("LECF1", QStringLiteral("Hałas"));
    pole("LECF2", QStringLiteral("Oświetlenie"), 1);
    ++wiersz;
    pole("LECF3", QStringLiteral("Wibracje"));
    pole("LECF4", QStringLiteral("Promieniowanie"), 1);
    ++wiersz;
    pole("LECF5", QStringLiteral("Monitor ekranowy"));
    pole("LECF6", QStringLiteral("Pyły"), 1);
    ++wiersz;
    etykieta(QStringLiteral("Mikroklimat ---------------------------------------------------"));
    {
        auto* rzad = new QHBoxLayout;
        for (const auto& [k, t] : {std::pair{"LECF8", "gorący"}, {"LECF9", "zimny"}, {"LECF10", "zmienny"}}) {
            auto* c = new QCheckBox(QString::fromUtf8(t), grupa);
            c->setObjectName(QString::fromLatin1(k));
            Pola.insert(c->objectName(), c);
            rzad->addWidget(c);
        }
        rzad->addStretch();
        siatka->addLayout(rzad, wiersz++, 0, 1, 2);
    }

    nowaGrupa("GroupBoxChemiczne", QStringLiteral("Czynniki chemiczne:"));
    pole("LECC2", QStringLiteral("Rtęć- związki nieorganiczne"));
    pole("LECC3", QStringLiteral("Mieszaniny rozpuszczalników organicznych"), 1);
    ++wiersz;
    pole("LECC4", QStringLiteral("Alkohol propylowy"));
    pole("LECC5", QStringLiteral("Środki drażniące"), 1);

    nowaGrupa("GroupBoxBiologiczne", QStringLiteral("Czynniki biologiczne:"));
    pole("LECB2", QStringLiteral("Krew, materiał zakaźny"));
    pole("LECB3", QStringLiteral("Grzyby i pleśnie"), 1);

    nowaGrupa("GroupBoxInne", QStringLiteral("Inne:"));
    pole("LECI5", QStringLiteral("Praca zmianowa"));
    pole("LECI6", QStringLiteral("Praca fizyczna"), 1);
    ++wiersz;
    pole("LECI7", QStringLiteral("Praca w wymuszonej pozycji"));
    ++wiersz;
    etykieta(QStringLiteral("Niekorzystne czynniki psychospołeczne:"));
    pole("LECI10", QStringLiteral("Stanowisko decyzyjne i związane z odpowiedzialnością"));
    ++wiersz;
    etykieta(QStringLiteral("Praca wymagająca pełnej sprawności psychoruchowej:"));
    pole("LECI11", QStringLiteral("Prowadzenie pojazdu w ramach obowiązków służbowych"));
    pole("LECI12", QStringLiteral("Obsługa wózka widłowego"), 1);
    ++wiersz;
    {
        auto* rzad = new QHBoxLayout;
        rzad->addWidget(new QLabel(QStringLiteral("Praca na wysokości"), grupa));
        for (const auto& [k, t] : {std::pair{"LECI14", " do 3m. "}, {"LECI15", "powyżej 3 m."}}) {
            auto* c = new QCheckBox(QString::fromUtf8(t), grupa);
            c->setObjectName(QString::fromLatin1(k));
            Pola.insert(c->objectName(), c);
            rzad->addWidget(c);
        }
        rzad->addStretch();
        siatka->addLayout(rzad, wiersz++, 0, 1, 2);
    }
    pole("LECI8", QStringLiteral("Praca wymagająca ruchów monotypowych kończyn"));
    ++wiersz;
    tekst("LECI13", QStringLiteral("Kierowca pojazdu kategorii"));
    tekst("LECI20", QStringLiteral("Prowadzenie pojazdu w ramach obowiązków służbowych kat."));
    tekst("LECI21", QStringLiteral("Inne warunki uciążliwe lub szkodliwe"));

    nowaGrupa("GroupBoxDodatkowe", QStringLiteral("Dodatkowe informacje:"));
    {
        auto* e = new QLineEdit(grupa);
        e->setObjectName(QStringLiteral("LEPO1"));
        e->setProperty("vclClass", QStringLiteral("TLabeledEdit"));
        Teksty.insert(e->objectName(), e);
        siatka->addWidget(e, 0, 0, 1, 2);
    }
    kolumna->addStretch();

    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    Button2 = new QPushButton(QStringLiteral("Zapisz"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button1 = new QPushButton(QStringLiteral("Zamknij"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setAutoDefault(false);
    Button1->setAutoDefault(false);
    przyciski->addWidget(Button2);
    przyciski->addWidget(Button1);
    glowny->addLayout(przyciski);
    connect(Button2, &QPushButton::clicked, this, &TFormCzynnikiZagrozenia::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TFormCzynnikiZagrozenia::Button1Click);

    // A fixed size: every group whole without scrolling on an ordinary screen.
    setFixedSize(720, 760);
}

QString TFormCzynnikiZagrozenia::TakNie(bool zaznaczony) { return mir::TakNie(zaznaczony); }

void TFormCzynnikiZagrozenia::WczytajCzynniki(const QString& stanowisko, const QString& plik)
{
    Panel1->setText(stanowisko);
    PlikCzynnikow = plik;
    NazwaStanowiska = stanowisko;
    const mir::CzynnikiStanowiska c = mir::WczytajCzynnikiStanowiska(plik, stanowisko);
    for (auto it = Pola.begin(); it != Pola.end(); ++it)
        it.value()->setChecked(c.Zaznaczenia.value(it.key()));
    for (auto it = Teksty.begin(); it != Teksty.end(); ++it)
        it.value()->setText(c.Teksty.value(it.key()));
}

void TFormCzynnikiZagrozenia::Button2Click()
{
    mir::CzynnikiStanowiska c;
    for (auto it = Pola.cbegin(); it != Pola.cend(); ++it)
        c.Zaznaczenia.insert(it.key(), it.value()->isChecked());
    for (auto it = Teksty.cbegin(); it != Teksty.cend(); ++it)
        c.Teksty.insert(it.key(), it.value()->text());
    QString blad;
    if (!mir::ZapiszCzynnikiStanowiska(PlikCzynnikow, NazwaStanowiska, c, &blad)) {
        mir::KomunikatyLubOkienne(Komunikaty).Pokaz(blad);
        return;
    }
    done(mrOk);
}
