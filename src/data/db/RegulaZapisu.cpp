/*
 * Decides when two values count as the same around saving a record, in two degrees of strictness.
 * The comparison of stored values keeps NULL, text, numbers and bytes apart and takes the field's
 * type into account; the one for edited fields forgives differences of type and of empty against
 * NULL. The second also decides which fields of an edited row are written.
 */
#include "data/db/RegulaZapisu.h"

#include <QtCore/QDateTime>

#include "data/util/DataCzas.h"

namespace mir {

bool JestLiczbaWariantu(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool TaSamaWartoscZapisana(TFieldType typ, const QVariant& a, const QVariant& b)
{
    const bool pustaA = !a.isValid() || a.isNull();
    const bool pustaB = !b.isValid() || b.isNull();
    // NULL equals only NULL; an empty text that is not null differs from it here.
    if (pustaA || pustaB)
        return pustaA == pustaB;
    const bool liczbaA = JestLiczbaWariantu(a), liczbaB = JestLiczbaWariantu(b);
    if (liczbaA && liczbaB) {
        if (typ == TFieldType::Boolean)
            return (a.toDouble() != 0) == (b.toDouble() != 0);
        const bool ulamekA = a.typeId() == QMetaType::Double || a.typeId() == QMetaType::Float;
        const bool ulamekB = b.typeId() == QMetaType::Double || b.typeId() == QMetaType::Float;
        // Whole numbers are compared as 64-bit integers, since a double would make
        // 9007199254740993 equal to 9007199254740992.
        if (!ulamekA && !ulamekB)
            return a.toLongLong() == b.toLongLong();
        return a.toDouble() == b.toDouble();
    }
    // The number 5 and the text "5" are different stored values.
    if (liczbaA != liczbaB)
        return false;
    const bool blobA = a.typeId() == QMetaType::QByteArray, blobB = b.typeId() == QMetaType::QByteArray;
    if (blobA || blobB)
        return blobA == blobB && a.toByteArray() == b.toByteArray();
    const QString ta = a.toString(), tb = b.toString();
    if (ta == tb)
        return true;
    if (typ == TFieldType::DateTime) {
        // "2026-01-05" and "2026-01-05 00:00:00" are one day
        const QDateTime da = TekstNaDataCzas(ta), db = TekstNaDataCzas(tb);
        // Two texts that are not dates could both give invalid values, which Qt holds equal, so
        // validity is asked as well.
        return da.isValid() && da == db;
    }
    return false;
}

bool PoleEdytowane(const QVariant& pokazana, const QVariant& teraz)
{
    // An emptied edit box gives "" where the row had NULL; that alone is no edit.
    const auto pusta = [](const QVariant& v) {
        return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
    };
    const bool pustaP = pusta(pokazana), pustaT = pusta(teraz);
    if (pustaP || pustaT)
        return pustaP != pustaT;
    if (pokazana.typeId() == teraz.typeId())
        return pokazana != teraz;
    if (JestLiczbaWariantu(pokazana) && JestLiczbaWariantu(teraz))
        return pokazana.toDouble() != teraz.toDouble();
    // Mixed types meet as text, so 5 shown and "5" now is unchanged.
    return pokazana.toString() != teraz.toString();
}

QString WycinekWartosci(QString tekst)
{
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (tekst.size() <= kDlugoscWartosciKonfliktu)
        return tekst;
    int n = kDlugoscWartosciKonfliktu;
    // A cut after a high surrogate would leave half a character, so the whole pair is dropped.
    if (tekst.at(n - 1).isHighSurrogate())
        --n;
    return tekst.left(n) + QStringLiteral("…");
}

bool OdmowaInnegoStanowiska(const std::exception& e)
{
    return dynamic_cast<const KonfliktZapisu*>(&e) || dynamic_cast<const WierszUsuniety*>(&e);
}

bool PoleDoZapisu(const TADOQuery& q, const QVariant& pokazana, const QVariant& teraz)
{
    // Outside Edit, as for a new row, the field is written without comparing.
    return q.State() != TDataSetState::Edit || PoleEdytowane(pokazana, teraz);
}

}  // namespace mir
