#pragma once
// A pass over markup before the XML reader gets it. Qt's reader and libxml2 compare each attribute of an element
// with all the ones before it, so one tag of a hundred thousand attributes (a megabyte) holds them for a minute,
// and no stop is looked at meanwhile; no file or answer the program reads has elements of more than a handful.
#include <QtCore/QByteArrayView>
#include <QtCore/QStringView>

#include <functional>

namespace mir {

/// The most attributes an element of the markup the program reads may carry.
constexpr int kNajwiecejAtrybutowXML = 64;

enum class ZnacznikiXML {
    WGranicach,       ///< every start tag within kNajwiecejAtrybutowXML attributes
    ZaDuzoAtrybutow,  ///< a tag with more
    Deklaracja,       ///< a document type declaration, where `deklaracje` refuses them
    Niepoprawne,      ///< a comment, CDATA section or processing instruction never closed, or "--" inside a comment
    Przerwano,        ///< `krok` said false
};

/// One pass over `t`: a tag ends at the first '>' outside quotes; comments, CDATA sections and processing
/// instructions are stepped over; an unclosed one, or a comment holding "--" before its end (XML 1.0 2.5), ends the
/// pass (libxml2 takes a minute over half a megabyte of hyphens in a comment, closed or not, before it reports it,
/// and hears no stop meanwhile). With `deklaracje` false a document type declaration ends it (the reader would
/// expand its entities, and add the attributes it declares to every tag); else it is counted as a tag. `krok`, when given, hears how far the pass got (0 to 1) every megabyte and stops it with
/// false.
ZnacznikiXML SprawdzZnacznikiXML(QStringView t, bool deklaracje = false,
                                 const std::function<bool(double)>& krok = {});
ZnacznikiXML SprawdzZnacznikiXML(QByteArrayView t, bool deklaracje = false,
                                 const std::function<bool(double)>& krok = {});

}  // namespace mir
