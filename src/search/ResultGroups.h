#pragma once

#include "CanonOutline.h"
#include "SutasScanner.h"

#include <QVector>

// The results by book and chapter, in the order of the tree; each row of the
// results in exactly one group, so that the groups add up to the whole.
struct ResultGroup
{
    int idVit = 0; // 0: the units of a book that lie in no chapter
    CanonOutline::Titles titles;
    QVector<ResultGroup> chapters; // of a book
    QVector<int> rows;             // indexes into the results, in their order
    int units = 0;
    qsizetype hits = 0;
};

QVector<ResultGroup> GroupResults(const QVector<SutasHit> &hits, const CanonOutline &outline);
