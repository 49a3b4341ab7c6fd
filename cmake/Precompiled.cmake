# Precompiled headers. Every room and test suite includes the same Qt headers;
# precompiled once they are read from one file instead of parsed again by each
# source. Two headers for the whole tree, so each is built once: Qt Core for
# the database layer, the builders and their suites (kelmora_db builds it), and
# Qt Widgets for everything above (kelmora_shared builds it). A target reusing
# one must define every macro its owner defines (GCC refuses it otherwise, with
# a warning), which a target linking the owner's room does.
# ccache caches these builds only with sloppiness pch_defines,time_macros.
option(KELMORA_PRECOMPILE "Precompile the Qt headers" ON)

set(kelmora_core_headers
    <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QObject> <QPointer> <QString> <QStringList> <QTimer>
    <QVariant> <QVector> <functional> <memory> <optional>)
set(kelmora_widgets_headers ${kelmora_core_headers}
    <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QHBoxLayout> <QLabel> <QLineEdit> <QMenu>
    <QMessageBox> <QPainter> <QPlainTextEdit> <QPushButton> <QToolButton> <QVBoxLayout> <QWidget>)

# kelmora_precompile(TARGET CORE|WIDGETS): the owner of that header builds it,
# any other target reuses it.
function(kelmora_precompile target headers)
    if(NOT KELMORA_PRECOMPILE)
        return()
    endif()
    if(headers STREQUAL "CORE")
        set(owner kelmora_db)
    else()
        set(owner kelmora_shared)
    endif()
    if(target STREQUAL owner)
        string(TOLOWER ${headers} name)
        target_precompile_headers(${target} PRIVATE ${kelmora_${name}_headers})
    else()
        target_precompile_headers(${target} REUSE_FROM ${owner})
    endif()
endfunction()
