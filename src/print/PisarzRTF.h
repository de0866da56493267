#pragma once
// Our own RTF writer: the body of a built document as a word processor opens it (LibreOffice, Word).
// It writes what the builders use: the three faces, colours, sizes and text effects, paragraph alignment,
// indents, spacing and borders, tables with their widths, cell borders, merges and vertical alignment,
// pictures at their printed size and page breaks. Text is \ansicpg1250 with every non-ASCII character as
// \uN and its CP1250 byte (or '?') for readers that do not know Unicode.
#include <QtCore/QByteArray>
#include <QtCore/QString>

class QTextDocument;

namespace mir::druk {

struct UstawieniaStrony;

/// The document as RTF. `strona` gives the paper and its margins (A4 portrait with the defaults when
/// null); `szerokoscTekstu` the px between the margins, against which tables set in per cent are sized.
QByteArray DokumentJakoRtf(const QTextDocument& dokument, const UstawieniaStrony* strona, double szerokoscTekstu);

/// Writes DokumentJakoRtf whole under `plik`, for its owner only, replacing an earlier file only once the
/// new one is complete. False with the Polish message ("Nie można zapisać pliku", the path in brackets, the reason) in `blad`.
bool ZapiszRtf(const QTextDocument& dokument, const UstawieniaStrony* strona, double szerokoscTekstu,
               const QString& plik, QString* blad = nullptr);

}  // namespace mir::druk
