#pragma once
// Dictionary packages built by Python's zipfile, and the hunspell tool as the oracle of verdicts and
// suggestions, both over Debian's Polish dictionary.
#include "common/UruchomProgram.h"
#include "common/WypisTekstu.h"

#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <ostream>

namespace pisownia {

inline const QString kSystemowy = QStringLiteral("/usr/share/hunspell/pl_PL");

/// Writes an ".oxt" package at `plik`. `rodzaj`: "dobry" (Debian's files under dictionaries/, manifest and
/// dictionaries.xcu with %origin%), "kropki" (an entry named "../poza.txt"), "absolutna" (an entry
/// "/tmp/..."), "link" (a symbolic link entry), "bezxcu" (the manifest names a missing configuration),
/// "bezdictsp" (only a hyphenation dictionary), "wyjscie" (%origin%/../ in the locations), "dtd" (a
/// configuration with an entity declaration), "pusty" (a sound package whose .aff and .dic are empty).
inline void ZbudujPakiet(const QString& plik, const QString& rodzaj)
{
    static const char* const skrypt = R"PY(
import sys, zipfile
plik, rodzaj, aff, dic = sys.argv[1:5]
manifest = '''<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="http://openoffice.org/2001/manifest">
 <manifest:file-entry manifest:media-type="application/vnd.sun.star.configuration-data" manifest:full-path="dictionaries.xcu"/>
</manifest:manifest>'''
def xcu(format, miejsca, dtd=''):
    return dtd + '''<?xml version="1.0" encoding="UTF-8"?>
<oor:component-data xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" oor:name="Linguistic" oor:package="org.openoffice.Office">
 <node oor:name="ServiceManager"><node oor:name="Dictionaries">
  <node oor:name="HyphDic_pl" oor:op="fuse">
   <prop oor:name="Locations" oor:type="oor:string-list"><value>%origin%/dictionaries/hyph_pl_PL.dic</value></prop>
   <prop oor:name="Format" oor:type="xs:string"><value>DICT_HYPH</value></prop>
  </node>
  <node oor:name="HunSpellDic_pl" oor:op="fuse">
   <prop oor:name="Locations" oor:type="oor:string-list"><value>''' + miejsca + '''</value></prop>
   <prop oor:name="Format" oor:type="xs:string"><value>''' + format + '''</value></prop>
   <prop oor:name="Locales" oor:type="oor:string-list"><value>pl-PL</value></prop>
  </node>
 </node></node>
</oor:component-data>'''
dobre = '%origin%/dictionaries/pl_PL.aff %origin%/dictionaries/pl_PL.dic'
with zipfile.ZipFile(plik, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('META-INF/manifest.xml', manifest if rodzaj != 'bezxcu' else manifest.replace('dictionaries.xcu', 'brak.xcu'))
    if rodzaj == 'bezdictsp':
        z.writestr('dictionaries.xcu', xcu('DICT_HYPH', dobre))
    elif rodzaj == 'wyjscie':
        z.writestr('dictionaries.xcu', xcu('DICT_SP', '%origin%/../pl_PL.aff %origin%/../pl_PL.dic'))
    elif rodzaj == 'dtd':
        z.writestr('dictionaries.xcu', xcu('DICT_SP', dobre).replace('?>', '?><!DOCTYPE x [<!ENTITY e "e">]>', 1))
    elif rodzaj != 'bezxcu':
        z.writestr('dictionaries.xcu', xcu('DICT_SP', dobre))
    for plik, nazwa in ((aff, 'dictionaries/pl_PL.aff'), (dic, 'dictionaries/pl_PL.dic')):
        if plik:
            z.write(plik, nazwa)
        else:
            z.writestr(nazwa, b'')
    if rodzaj == 'kropki':
        z.writestr('../poza.txt', 'poza')
    elif rodzaj == 'absolutna':
        z.writestr('/tmp/mirovel-poza-slownika.txt', 'poza')
    elif rodzaj == 'link':
        i = zipfile.ZipInfo('dictionaries/link.aff')
        i.create_system = 3
        i.external_attr = (0o120777 << 16)
        z.writestr(i, '/etc/passwd')
)PY";
    const QString aff = rodzaj == QLatin1String("dobry") ? kSystemowy + QStringLiteral(".aff") : QString();
    const QString dic = rodzaj == QLatin1String("dobry") ? kSystemowy + QStringLiteral(".dic") : QString();
    bool ok = false;
    wspolne::UruchomProgram(QString::fromLatin1(wspolne::kPython),
                            {QStringLiteral("-c"), QString::fromLatin1(skrypt), plik, rodzaj, aff, dic}, {}, &ok);
    ASSERT_TRUE(ok) << rodzaj.toStdString();
}

/// What hunspell says of one word: correct or not, and its suggestions in order.
struct Werdykt {
    bool poprawne = true;
    QStringList podpowiedzi;
};

/// The oracle: `hunspell -a` over Debian's dictionary. The tool splits words at an apostrophe unless the
/// affix file lists it among the word characters, which only its tokenizer reads; so it runs on a copy of
/// the affix file that does, and then checks each word of `slowa` whole.
inline QList<Werdykt> Wyrocznia(const QStringList& slowa)
{
    QList<Werdykt> wynik;
    QTemporaryDir tmp;
    const QString baza = tmp.filePath(QStringLiteral("pl_PL"));
    QFile aff(kSystemowy + QStringLiteral(".aff"));
    QFile kopia(baza + QStringLiteral(".aff"));
    if (!aff.open(QIODevice::ReadOnly) || !kopia.open(QIODevice::WriteOnly)
        || !QFile::link(kSystemowy + QStringLiteral(".dic"), baza + QStringLiteral(".dic"))) {
        ADD_FAILURE() << "no copy of the dictionary";
        return wynik;
    }
    kopia.write(aff.readAll() + "\nWORDCHARS '\n");
    kopia.close();
    QByteArray wejscie;
    for (const QString& s : slowa)
        wejscie += "^" + s.toUtf8() + '\n';  // '^': never read as a command of the pipe interface
    const QString wyjscie = QString::fromUtf8(wspolne::UruchomProgram(
        QStringLiteral("/usr/bin/hunspell"), {QStringLiteral("-d"), baza, QStringLiteral("-i"), QStringLiteral("utf-8"), QStringLiteral("-a")},
        wejscie));
    // After the banner, one result line per word, each followed by an empty line.
    QStringList linie = wyjscie.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!linie.isEmpty())
        linie.removeFirst();
    for (const QString& l : linie) {
        Werdykt w;
        w.poprawne = l.startsWith(QLatin1Char('*')) || l.startsWith(QLatin1Char('+')) || l.startsWith(QLatin1Char('-'));
        if (l.startsWith(QLatin1String("& ")))
            w.podpowiedzi = l.section(QStringLiteral(": "), 1).split(QStringLiteral(", "));
        wynik.append(w);
    }
    return wynik;
}

/// The ignore list file as Python reads it: its words joined with '|', or "<błąd>" when the file lacks the
/// byte-order mark, has a line end other than CR LF, is not sorted without regard to case or holds a
/// duplicate.
inline QString ListaWedlugPythona(const QString& plik)
{
    static const char* const skrypt = R"PY(
import sys
b = open(sys.argv[1], 'rb').read()
assert b.startswith(b'\xef\xbb\xbf'), 'no BOM'
t = b[3:].decode('utf-8')
assert t == '' or t.endswith('\r\n'), 'last line end'
linie = t.split('\r\n')[:-1] if t else []
assert all('\n' not in l and '\r' not in l for l in linie), 'bare line end'
assert linie == sorted(linie, key=str.casefold), 'not sorted'
assert len({l.casefold() for l in linie}) == len(linie), 'duplicates'
print('|'.join(linie))
)PY";
    bool ok = false;
    const QByteArray w = wspolne::UruchomProgram(QString::fromLatin1(wspolne::kPython),
                                                 {QStringLiteral("-c"), QString::fromLatin1(skrypt), plik}, {}, &ok);
    return ok ? QString::fromUtf8(w).trimmed() : QStringLiteral("<błąd>");
}

}  // namespace pisownia
