/*
 * Times text search from the command line, without a window. It folds one layout of a canon
 * database first and prints the time and memory that took, then runs a fixed list of queries over
 * the shared folded text, so no query pays for the folding.
 */
#include "fb/FbClient.h"
#include "fb/FbConnection.h"
#include "search/SutasScanner.h"
#include "search/ResultGroups.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

// Takes the Firebird client library, the database and the layout's number, in that order.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    fb::ConnectionParams p; p.database = argv[2]; p.user = "SYSDBA"; p.password = "masterkey";
    auto canon = std::make_shared<FoldedCanon>(CanonSource{fb::FbClient::load(argv[1]), p});
    const ContentLanguage lang = ContentLanguageOf(atoi(argv[3]));
    QElapsedTimer t; t.start();
    auto folded = canon->language(lang);
    std::printf("fold %lld ms, held %.1f MB of %.1f MB stored (%.2fx)\n", t.elapsed(), folded->heldBytes()/1e6, folded->storedBytes/1e6, double(folded->heldBytes())/folded->storedBytes);
    const auto run = [&](const QString &q, int near, SearchScope scope = {}) {
        SutasScanner s(canon, SearchRequest{SearchQuery::Parse(q, near), lang, TextFolding::Diacritics::Keep, scope});
        QElapsedTimer t; t.start();
        auto o = s.scan();
        const double scanMs = t.nsecsElapsed()/1e6;
        s.makeExcerpts(o.hits, 0, 40);
        // The clock is not restarted after the scan, so the excerpts column includes the scan
        // time.
        std::printf("%-28s near %2d: %5d units %7lld hits  scan %6.1f ms  +40 excerpts %6.1f ms\n", qPrintable(q), near, int(o.hits.size()), (long long)o.totalHits(), scanMs, t.nsecsElapsed()/1e6);
    };
    for (int i = 0; i < 2; ++i) {
    run("bhikkhu", 0); run("Thế Tôn", 0);
    run("bhikkh*", 0); run("*kkhu", 0); run("saṅgh*", 0); run("pārāji*", 0); run("bhikkhun?", 0);
    run("bhikkh* saṅgh*", 5); run("tỳ khưu", 5); run("bhikkh* -bhikkhun*", 0);
    run("bhikkh*", 0, SearchScope::OfHeading(2));
    }
}
