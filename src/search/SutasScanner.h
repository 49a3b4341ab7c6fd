#pragma once

#include "fb/FbQuery.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

namespace fb {
class FbTransaction;
}

// One unit whose text contains the searched words.
struct SutasHit
{
    int idVit = 0;
    int idVic = 0;
    QString nameVie;
    QString namePal;
    QString sampleText;
};

// The scan behind the text search: every unit's text in one content language,
// read afresh each time, tested for a word or phrase.
class SutasScanner
{
public:
    static constexpr int SampleLength = 127;

    static inline const QString ListSutasSql = QStringLiteral(
        "select N.ID_VIT, N.ID_VIC, N.NAME_VIC_PAL, N.NAME_VIC_ENG, N.NAME_VIC_VIE, N.CONTENT_VIC_PAL, N.CONTENT_VIC_ENG,\n"
        "       N.CONTENT_VIC_VIE, N.CONTENT_VIC_PAL_VIE\n"
        "from VINAYA_CONTENT N\n"
        "order by N.ID_VIC");

    // Told after each unit; failed when the unit could not be examined.
    using UnitDone = std::function<void(bool failed)>;

    explicit SutasScanner(fb::FbTransaction &transaction);

    // Every unit containing searchText, in ID_VIC order, one hit per unit.
    // A unit that cannot be examined is skipped; database errors propagate.
    QVector<SutasHit> LoadSutas(const QString &searchText, int contentLang, const UnitDone &unitDone = {});
    void close() { qryListSutas.close(); }
    bool isOpen() const { return qryListSutas.isOpen(); }

    // The searched text column of a content language; empty for a language
    // that has none (English), whose units are then never found.
    static QString ContentField(int contentLang);

    // The plain text from the first occurrence on, at most SampleLength
    // characters, in its own letter case; nullopt when the text does not occur.
    // Throws std::runtime_error when the bytes are not UTF-8.
    static std::optional<QString> SampleFrom(const QByteArray &utf8Html, const QString &searchText);

private:
    fb::FbQuery qryListSutas;
};
