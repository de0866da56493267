#pragma once
// A PDF read by its tokens where the signature check needs its structure before PoDoFo, or besides it: the
// cross-reference sections and trailers the file's end leads to, and one dictionary of its body. Comments,
// strings and streams are passed over as the syntax says, so no text inside them is ever taken for structure.
#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

namespace mir::pdf {

/// The most objects a file of `bajty` bytes can hold (see the definition for why).
qint64 NajwiecejObiektow(qint64 bajty);

/// Whether the counts of objects that the cross-reference sections of the file `d` of `n` bytes state (a
/// trailer's or a cross-reference stream's /Size, the range of a table's subsection or of a stream's /Index)
/// all stay within NajwiecejObiektow(n): the sections are read from the end marker along startxref, /Prev and
/// /XRefStm. False too for a file whose end is not "startxref", an offset in it and the end marker, whose
/// sections overlap (each is read once), or whose last kilobyte holds the word "trailer" anywhere but at the
/// keyword of a section read here: PoDoFo takes its trailer from a backward look for that word, and such a
/// word would give it a dictionary this check never saw.
bool LiczbyObiektowMieszczaSie(const unsigned char* d, qint64 n);

/// The file `d` of `n` bytes with the lines of its last cross-reference table (the one startxref names) written
/// anew at the format's 20 bytes, when any of them is shorter (19 bytes: one end-of-line byte and no blank
/// before it), as PoDoFo reads only lines of 20; empty when there is no such table or nothing to change. Only
/// that table and what follows it (its trailer, startxref, the end marker) move: every object lies before it,
/// at the offset it has in `d`.
QByteArray ZTabelaWierszy20(const unsigned char* d, qint64 n);

/// Where the signature dictionary of a file lies: its /ByteRange and its /Contents string.
struct MiejscePodpisu {
    qint64 zakres[4] = {0, 0, 0, 0};  ///< the four integers of /ByteRange
    qint64 od = 0;                    ///< the offset of /Contents' "<"
    qint64 doPoz = 0;                 ///< the offset just after its ">"
};

/// Reads the dictionary that starts at `od` in the file `d` of `n` bytes (after its object's "obj"): true when
/// it holds /ByteRange as an array of four integers and /Contents as a hexadecimal string, each once, with
/// their place in `m`.
bool CzytajSlownikPodpisu(const unsigned char* d, qint64 n, qint64 od, MiejscePodpisu& m);

/// The same for a signature dictionary written in the field's /V itself, not as an object of its own: `od` is
/// where the field's dictionary starts (after its object's "obj").
bool CzytajPodpisWPolu(const unsigned char* d, qint64 n, qint64 od, MiejscePodpisu& m);

}  // namespace mir::pdf
