/*
 * Distributes the hits over books and their chapters in one pass, adding up units and hits on both
 * levels, then sorts each level by the outline's heading order. Units outside any chapter gather
 * in a chapter with id 0, which is finally dissolved into its book.
 */
#include "ResultGroups.h"

#include <algorithm>

namespace {

// Finds the group or appends it with its titles. The reference holds only until the next append to
// the same vector.
ResultGroup &groupOf(QVector<ResultGroup> &groups, int idVit, const CanonOutline &outline)
{
    for (ResultGroup &group : groups) {
        if (group.idVit == idVit)
            return group;
    }
    ResultGroup group;
    group.idVit = idVit;
    if (const CanonOutline::Heading *heading = outline.heading(idVit))
        group.titles = heading->titles;
    groups.append(std::move(group));
    return groups.last();
}

void sortByTree(QVector<ResultGroup> &groups, const CanonOutline &outline)
{
    // Stable, so groups with equal order stay in order of their first hit.
    std::stable_sort(groups.begin(), groups.end(), [&outline](const ResultGroup &a, const ResultGroup &b) {
        return outline.headingOrder(a.idVit) < outline.headingOrder(b.idVit);
    });
}

} // namespace

QVector<ResultGroup> GroupResults(const QVector<SutasHit> &hits, const CanonOutline &outline)
{
    QVector<ResultGroup> books;
    for (int row = 0; row < hits.size(); ++row) {
        const SutasHit &hit = hits.at(row);
        const CanonOutline::Place place = outline.placeOf(hit.idVic);
        ResultGroup &book = groupOf(books, place.book, outline);
        book.units += 1;
        book.hits += hit.hitCount;
        ResultGroup &chapter = groupOf(book.chapters, place.chapter, outline);
        chapter.units += 1;
        chapter.hits += hit.hitCount;
        chapter.rows.append(row);
    }
    sortByTree(books, outline);
    for (ResultGroup &book : books) {
        sortByTree(book.chapters, outline);
        // The units of a book that lie in no chapter stand in the book itself.
        const auto loose = std::find_if(book.chapters.begin(), book.chapters.end(),
                                        [](const ResultGroup &chapter) { return chapter.idVit == 0; });
        // Only the rows move: the book's totals already include these units.
        if (loose != book.chapters.end()) {
            book.rows = loose->rows;
            book.chapters.erase(loose);
        }
    }
    return books;
}
