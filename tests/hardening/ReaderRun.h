#pragma once

#include "../marks/MarksFixture.h"
#include "DictionaryBuilder.h"
#include "TestProgramFolder.h"
#include "TestRegistry.h"
#include "app/Session.h"
#include "dictionary/DictionaryDM.h"
#include "main/MainWindow.h"
#include "webview/HtmlView.h"

#include <functional>
#include <memory>

// The whole program running on the marks canon, a user database and the
// sample dictionary, for suites that act on its windows as a reader would.
class ReaderRun
{
public:
    // Lays out the folder, lets `addToFolder` add to it (marks, say), and starts.
    bool start(const std::function<void(const TestProgramFolder &)> &addToFolder = {})
    {
        PrepareMarksFolder(m_folder);
        const QString dictSample = TestProgramFolder::sourceDir() + QStringLiteral("/tests/data/dict-sample");
        DictionaryBuilder::build(m_folder.client(), dictSample, dictSample + QStringLiteral("/dpd"),
                                 m_folder.filePath(TfrmDictionaryDM::DatabaseFileName));
        if (addToFolder)
            addToFolder(m_folder);
        m_session = std::make_unique<Session>();
        return m_session->start(m_folder.filePath(QStringLiteral("Kelmora")));
    }
    void stop() { m_session.reset(); }

    Session &session() { return *m_session; }
    TfrmMain &main() { return *m_session->mainWindow(); }
    HtmlView &pane() { return *main().ebContent; }

private:
    TestRegistry m_registry;
    TestProgramFolder m_folder;
    std::unique_ptr<Session> m_session;
};
