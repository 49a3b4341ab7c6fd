# The program's two icon themes, light glyphs for dark skins and dark glyphs for
# light ones, compiled into the program: the action icons of KDE's Breeze theme
# (Debian breeze-icon-theme, LGPL-3+) and the few drawn for Kelmora.
set(KELMORA_BREEZE_DIR /usr/share/icons CACHE PATH "Folder holding the breeze and breeze-dark icon themes")

set(breeze_icons
    actions/application-exit actions/application-menu actions/bookmark-new actions/bookmarks actions/collapse-all actions/configure
    actions/dialog-cancel actions/document-print actions/document-print-preview actions/document-save
    actions/document-save-as actions/edit-clear actions/edit-copy actions/edit-delete actions/edit-find
    actions/edit-select-all actions/expand-all actions/format-font-size-less actions/format-font-size-more
    actions/format-indent-more actions/go-first actions/go-jump actions/go-last actions/go-next actions/go-previous
    actions/go-down actions/go-up actions/help-about actions/help-contents actions/system-search
    actions/view-refresh actions/window-close
    mimetypes/application-pdf)
# Drawn in #232629 like Breeze's light theme; the dark theme's copy is recoloured.
set(own_icons accessories-dictionary)
set(icon_sizes 16 22)

set(theme_root ${CMAKE_CURRENT_BINARY_DIR}/icons)
set(qrc_files)

function(kelmora_icon_theme theme breeze glyph_color)
    set(files)
    set(directories)
    set(sections)
    foreach(size IN LISTS icon_sizes)
        foreach(context actions mimetypes)
            list(APPEND directories ${context}/${size})
            string(APPEND sections "\n[${context}/${size}]\nSize=${size}\nType=Scalable\n")
        endforeach()
        foreach(icon IN LISTS breeze_icons)
            get_filename_component(context ${icon} DIRECTORY)
            get_filename_component(name ${icon} NAME)
            set(source ${KELMORA_BREEZE_DIR}/${breeze}/${context}/${size}/${name}.svg)
            if(NOT EXISTS ${source})
                message(FATAL_ERROR "${source} is missing: scripts/install-deps.sh installs breeze-icon-theme")
            endif()
            configure_file(${source} ${theme_root}/${theme}/${context}/${size}/${name}.svg COPYONLY)
            list(APPEND files ${theme}/${context}/${size}/${name}.svg)
        endforeach()
        foreach(name IN LISTS own_icons)
            file(READ ${CMAKE_CURRENT_SOURCE_DIR}/icons/${name}.svg drawn)
            string(REPLACE "#232629" "${glyph_color}" drawn "${drawn}")
            file(CONFIGURE OUTPUT ${theme_root}/${theme}/actions/${size}/${name}.svg CONTENT "${drawn}" @ONLY)
            list(APPEND files ${theme}/actions/${size}/${name}.svg)
        endforeach()
    endforeach()
    list(JOIN directories "," directory_list)
    file(CONFIGURE OUTPUT ${theme_root}/${theme}/index.theme
         CONTENT "[Icon Theme]\nName=${theme}\nDirectories=${directory_list}\n${sections}" @ONLY)
    list(APPEND files ${theme}/index.theme)
    set(qrc_files ${qrc_files} ${files} PARENT_SCOPE)
endfunction()

kelmora_icon_theme(Kelmora breeze "#232629")
kelmora_icon_theme(Kelmora-dark breeze-dark "#eff0f1")
# The program's own icon, the one the desktop entry names.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/icons/org.brekkan.Kelmora.svg ${theme_root}/org.brekkan.Kelmora.svg COPYONLY)
list(APPEND qrc_files org.brekkan.Kelmora.svg)

list(TRANSFORM qrc_files PREPEND "        <file>")
list(TRANSFORM qrc_files APPEND "</file>")
list(JOIN qrc_files "\n" qrc_entries)
file(CONFIGURE OUTPUT ${theme_root}/kelmora_icons.qrc
     CONTENT "<RCC>\n    <qresource prefix=\"/icons\">\n${qrc_entries}\n    </qresource>\n</RCC>\n" @ONLY)
target_sources(kelmora_settings PRIVATE ${theme_root}/kelmora_icons.qrc)
