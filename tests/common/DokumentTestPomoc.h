#pragma once
// Reading a built document back by paragraphs and styles, and a document form on temporary folders.
#include "data/util/Pliki.h"
#include "data/stanowiska/Stanowiska.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "shell/Ustawienia.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QTextDocument>
#include <QtGui/QTextFrame>
#include <QtGui/QTextTable>

#include <gtest/gtest.h>

#include <memory>

namespace pomoc {

struct Akapit {
    QString tekst;
    int styl;  // paragraph style; -1 for a table
    bool operator==(const Akapit& o) const { return tekst == o.tekst && styl == o.styl; }
};

inline void PrintTo(const Akapit& a, std::ostream* os)
{
    *os << '{' << '"' << a.tekst.toStdString() << "\", " << a.styl << '}';
}

inline bool Zastepczy(const QTextBlock& b)
{
    return b.blockFormat().boolProperty(mir::druk::Zastepczy);
}

/// The top-level items of a document: paragraphs (the empty block a document keeps for its next
/// paragraph left out) and tables as "[tabela]".
inline std::vector<Akapit> Akapity(QTextDocument& d)
{
    std::vector<Akapit> wynik;
    for (auto it = d.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* ramka = it.currentFrame()) {
            if (qobject_cast<QTextTable*>(ramka))
                wynik.push_back({QStringLiteral("[tabela]"), -1});
        } else if (it.currentBlock().isValid() && !Zastepczy(it.currentBlock())) {
            const QTextBlock b = it.currentBlock();
            wynik.push_back({b.text(), b.blockFormat().intProperty(mir::druk::NumerStyluAkapitu)});
        }
    }
    return wynik;
}

/// The paragraphs of one cell.
inline std::vector<Akapit> AkapityKomorki(QTextTable* t, int w, int k)
{
    std::vector<Akapit> wynik;
    const QTextTableCell c = t->cellAt(w, k);
    for (auto it = c.begin(); !it.atEnd(); ++it) {
        const QTextBlock b = it.currentBlock();
        if (b.isValid())
            wynik.push_back({b.text(), b.blockFormat().intProperty(mir::druk::NumerStyluAkapitu)});
    }
    return wynik;
}

/// Tables at the top level of a document, in order.
inline std::vector<QTextTable*> Tabele(QTextDocument& d)
{
    std::vector<QTextTable*> wynik;
    for (QTextFrame* f : d.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            wynik.push_back(t);
    return wynik;
}

/// The pictures of a cell (or, without a table, of the document) as their printed formats.
inline std::vector<QTextImageFormat> Obrazy(QTextDocument& d, QTextTable* t = nullptr)
{
    std::vector<QTextImageFormat> wynik;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        if (t) {
            QTextCursor c(b);
            if (c.currentTable() != t || t->cellAt(c).row() != 0 || t->cellAt(c).column() != 0)
                continue;
        }
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                wynik.push_back(it.fragment().charFormat().toImageFormat());
    }
    return wynik;
}

/// A document form on temporary data and configuration folders, settings at their defaults and no
/// stations; everything put back afterwards.
class FormaNaFolderach : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dane.isValid() && konfiguracja.isValid());
        stareFoldery = mir::Foldery();
        mir::Foldery().FolderDanych = dane.path() + QLatin1Char('/');
        mir::Foldery().FolderKonfiguracji = konfiguracja.path() + QLatin1Char('/');
        stareUst = Ust;
        Ust = Ustawienia();
        stareStanowiska = ListaWszystkichStanowisk;
        ListaWszystkichStanowisk.Wyczysc();
        mir::druk::ZarejestrujCzcionki();
        forma = std::make_unique<TFormCreateWydruk>();
    }
    void TearDown() override
    {
        forma.reset();
        mir::Foldery() = stareFoldery;
        Ust = stareUst;
        ListaWszystkichStanowisk = stareStanowiska;
    }

    QTemporaryDir dane, konfiguracja;
    mir::FolderyProgramu stareFoldery;
    Ustawienia stareUst;
    MirStanowiska stareStanowiska;
    std::unique_ptr<TFormCreateWydruk> forma;
};

}  // namespace pomoc
