/*
 * Builds the risk-factor controls group by group and moves their values to and from a
 * CzynnikiStanowiska. ZbudujPanelCzynnikow returns maps from key to control, and PokazCzynniki and
 * OdczytajCzynniki work purely from those maps, so a control entered in them while building takes
 * part in both without further code. The key is also the control's object name.
 */
#include "forms/ui/PanelCzynnikow.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include "forms/CzynnikiStanowiskowe.h"

namespace mir {

// The lambdas share the current group, its grid and the next free row, so nowaGrupa has to run
// before the others, which would otherwise use a null grid. The controls belong to their group;
// the returned maps hold plain pointers that are good as long as the panel lives.
KontrolkiCzynnikow ZbudujPanelCzynnikow(QWidget* rodzic, QVBoxLayout* kolumna, bool skierowanie)
{
    KontrolkiCzynnikow k;
    QGridLayout* siatka = nullptr;
    QGroupBox* grupa = nullptr;
    int wiersz = 0;
    auto nowaGrupa = [&](const char* nazwa, const QString& tytul) {
        grupa = new QGroupBox(tytul, rodzic);
        grupa->setObjectName(QString::fromLatin1(nazwa));
        siatka = new QGridLayout(grupa);
        kolumna->addWidget(grupa);
        wiersz = 0;
    };
    // Places the box without moving to the next row, so that a second one can stand beside it in
    // column 1; the caller then raises `wiersz`. Without that step the next box would land in the
    // same cell.
    auto pole = [&](const char* klucz, const QString& tekst, int kol = 0) {
        auto* c = new QCheckBox(tekst, grupa);
        c->setObjectName(QString::fromLatin1(klucz));
        k.Pola.insert(c->objectName(), c);
        siatka->addWidget(c, wiersz, kol);
    };
    auto etykieta = [&](const QString& tekst) {
        siatka->addWidget(new QLabel(tekst, grupa), wiersz++, 0, 1, 2);
    };
    // Takes two rows, a label and its field below: LECI13 starts at row 8, so its label is in row
    // 8, its field in row 9, and LECI20 follows at row 10.
    auto tekst = [&](const char* klucz, const QString& opis) {
        auto* l = new QLabel(opis, grupa);
        auto* e = new QLineEdit(grupa);
        e->setObjectName(QString::fromLatin1(klucz));
        e->setProperty("vclClass", QStringLiteral("TLabeledEdit"));
        l->setBuddy(e);
        k.Teksty.insert(e->objectName(), e);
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
        // The first element names std::pair to fix the element type of the list; the later braces
        // convert to it. The labels go through fromUtf8 because they can hold Polish letters,
        // while the keys are plain ASCII.
        for (const auto& [klucz, t] : {std::pair{"LECF8", "gorący"}, {"LECF9", "zimny"}, {"LECF10", "zmienny"}}) {
            auto* c = new QCheckBox(QString::fromUtf8(t), grupa);
            c->setObjectName(QString::fromLatin1(klucz));
            k.Pola.insert(c->objectName(), c);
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
        rzad->addWidget(new QLabel(skierowanie ? QStringLiteral("Praca na wysokości     do 3m.")
                                               : QStringLiteral("Praca na wysokości"),
                                   grupa));
        // The wording changes with `skierowanie`, but the keys LECI14 and LECI15 stay the same, so
        // both variants read and write the same values.
        const char* do3 = skierowanie ? "" : " do 3m. ";
        const char* ponad3 = skierowanie ? "> 3 m." : "powyżej 3 m.";
        for (const auto& [klucz, t] : {std::pair{"LECI14", do3}, {"LECI15", ponad3}}) {
            auto* c = new QCheckBox(QString::fromUtf8(t), grupa);
            c->setObjectName(QString::fromLatin1(klucz));
            k.Pola.insert(c->objectName(), c);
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

    nowaGrupa("GroupBoxDodatkowe",
              skierowanie ? QStringLiteral("Określenie stanowiska:") : QStringLiteral("Dodatkowe informacje:"));
    {
        // This field has no label of its own; the caption of the group serves as one.
        auto* e = new QLineEdit(grupa);
        e->setObjectName(QStringLiteral("LEPO1"));
        e->setProperty("vclClass", QStringLiteral("TLabeledEdit"));
        k.Teksty.insert(e->objectName(), e);
        siatka->addWidget(e, 0, 0, 1, 2);
    }

    return k;
}

void PokazCzynniki(const KontrolkiCzynnikow& k, const CzynnikiStanowiska& c)
{
    // A key absent from `c` gives false here and an empty text below, so values left in the
    // controls from another post are reset too.
    for (auto it = k.Pola.cbegin(); it != k.Pola.cend(); ++it)
        it.value()->setChecked(c.Zaznaczenia.value(it.key()));
    for (auto it = k.Teksty.cbegin(); it != k.Teksty.cend(); ++it)
        it.value()->setText(c.Teksty.value(it.key()));
}

CzynnikiStanowiska OdczytajCzynniki(const KontrolkiCzynnikow& k)
{
    CzynnikiStanowiska c;
    // Unticked boxes and empty fields are written as well, so the result has an entry for every
    // key of the panel.
    for (auto it = k.Pola.cbegin(); it != k.Pola.cend(); ++it)
        c.Zaznaczenia.insert(it.key(), it.value()->isChecked());
    for (auto it = k.Teksty.cbegin(); it != k.Teksty.cend(); ++it)
        c.Teksty.insert(it.key(), it.value()->text());
    return c;
}

}  // namespace mir
