// The highlight engine of every HTML view. It runs in the application's own
// script world, so it works while page scripts are off.
//
// Text is matched as the reader sees it: whitespace runs collapse to one
// space, block boundaries count as whitespace, inline tags count as nothing,
// so a phrase may cross <b>, <i> or a paragraph break. Letters are compared
// case-blind, "ṁ" is "ṃ", curly quotes are straight ones (as the text search
// compares them), and on request every letter counts as its base letter
// ("đ" as "d", "ā" as "a").
//
// Each highlight belongs to a named layer: a layer is replaced or cleared as
// a whole and never touches another layer's highlights. Its hits are numbered
// from 0 in document order on the page itself, so a page whose content is
// swapped simply has no hits any more.
window.kelmoraHighlighter = (function () {
    'use strict';

    var LAYER = 'data-kelmora-highlight';
    var HIT = 'data-kelmora-hit';
    var KEY = 'data-kelmora-key';
    var CURRENT = 'data-kelmora-current';
    var CURRENT_BACKGROUND = '#ff9632';

    var SKIPPED = { SCRIPT: 1, STYLE: 1, NOSCRIPT: 1, TEMPLATE: 1, TEXTAREA: 1, HEAD: 1, TITLE: 1 };
    var BLOCKS = {};
    ('ADDRESS ARTICLE ASIDE BLOCKQUOTE BR CAPTION CENTER DD DIV DL DT FIELDSET FIGCAPTION FIGURE FOOTER '
     + 'FORM H1 H2 H3 H4 H5 H6 HEADER HR LI MAIN NAV OL P PRE SECTION TABLE TBODY TD TFOOT TH THEAD TR UL')
        .split(' ').forEach(function (tag) { BLOCKS[tag] = 1; });

    var WHITESPACE = /\s/;
    var INVISIBLE = /[\u00AD\u200B\u200C\u200D\u2060\uFEFF]/;
    var MARK = /\p{M}/u;
    var MARKS = /\p{M}/gu;

    // Folds one character (a code point) the way both needle and text are folded.
    function makeFolder(options) {
        var cache = new Map();
        return function (ch) {
            var folded = cache.get(ch);
            if (folded !== undefined)
                return folded;
            folded = options.matchCase ? ch : ch.toLowerCase();
            folded = folded.normalize('NFD').replace(/[\u2018\u2019\u02BC]/g, "'").replace(/[\u201C\u201D]/g, '"');
            if (options.ignoreDiacritics)
                folded = folded.replace(MARKS, '').replace(/đ/g, 'd').replace(/Đ/g, 'D');
            cache.set(ch, folded);
            return folded;
        };
    }

    // Folded text, whitespace collapsed, with where each of its units came
    // from: a text node and the offsets of the character it folds.
    function makeWriter(options) {
        var fold = makeFolder(options);
        var capacity = 4096, length = 0;
        var out = { units: new Uint16Array(capacity), node: new Int32Array(capacity),
                    start: new Int32Array(capacity), end: new Int32Array(capacity) };
        var pendingSpace = false, last = 0;
        var grow = function () {
            capacity *= 2;
            ['units', 'node', 'start', 'end'].forEach(function (name) {
                var bigger = new out[name].constructor(capacity);
                bigger.set(out[name]);
                out[name] = bigger;
            });
        };
        var emit = function (unit, node, start, end) {
            if (length === capacity)
                grow();
            out.units[length] = unit;
            out.node[length] = node;
            out.start[length] = start;
            out.end[length] = end;
            ++length;
            last = unit;
        };
        out.space = function () { pendingSpace = true; };
        out.size = function () { return length; };
        // One character of a text node's data from start to end: its code
        // point, and for one beyond ASCII the character itself.
        out.put = function (code, ch, node, start, end) {
            if (code === 32 || (code >= 9 && code <= 13) || (code > 127 && WHITESPACE.test(ch))) {
                pendingSpace = true;
                return;
            }
            var folded = null;
            if (code > 127) {
                if (INVISIBLE.test(ch))
                    return;
                folded = fold(ch);
                if (folded === '')
                    return;
            }
            // A collapsed space stands between two characters; it never starts or ends a match.
            if (pendingSpace && length > 0)
                emit(32, node, start, start);
            pendingSpace = false;
            if (folded === null) {
                emit(!options.matchCase && code >= 65 && code <= 90 ? code + 32 : code, node, start, end);
                return;
            }
            for (var i = 0; i < folded.length; ++i) {
                var unit = folded.charCodeAt(i);
                // "ṁ" and "ṃ" are one letter: m with a dot above reads as m with a dot below.
                if (unit === 0x0307 && (last === 109 || last === 77))
                    unit = 0x0323;
                emit(unit, node, start, end);
            }
        };
        out.text = function () {
            var text = '';
            for (var at = 0; at < length; at += 8192)
                text += String.fromCharCode.apply(null, out.units.subarray(at, Math.min(length, at + 8192)));
            return text;
        };
        return out;
    }

    function putText(writer, data, node) {
        for (var i = 0; i < data.length;) {
            var code = data.charCodeAt(i);
            if (code < 128) {
                writer.put(code, null, node, i, i + 1);
                ++i;
                continue;
            }
            code = data.codePointAt(i);
            var width = code > 0xFFFF ? 2 : 1;
            writer.put(code, data.substr(i, width), node, i, i + width);
            i += width;
        }
    }

    // The text a document's body shows; the document is parsed apart from the
    // page, where nothing in it runs or loads.
    function foldDocument(html, options) {
        var parsed = new DOMParser().parseFromString(String(html), 'text/html');
        return parsed.body ? indexBody(options, parsed.body).text : '';
    }

    function foldNeedle(needle, options) {
        if (options.html)
            return foldDocument(needle, options);
        var writer = makeWriter(options);
        putText(writer, String(needle), 0);
        return writer.text();
    }

    // The body's visible text folded, with the text node and offsets of every
    // unit, and the paragraphs (P elements, in document order) with where
    // their text begins.
    function indexBody(options, root) {
        var writer = makeWriter(options);
        var nodes = [], paragraphs = [], paragraphStarts = [];
        (function walk(parent) {
            for (var node = parent.firstChild; node; node = node.nextSibling) {
                if (node.nodeType === Node.TEXT_NODE) {
                    nodes.push(node);
                    putText(writer, node.data, nodes.length - 1);
                } else if (node.nodeType === Node.ELEMENT_NODE && !SKIPPED[node.nodeName]) {
                    if (node.nodeName === 'P') {
                        paragraphs.push(node);
                        paragraphStarts.push(writer.size());
                    }
                    var block = BLOCKS[node.nodeName] === 1;
                    if (block)
                        writer.space();
                    walk(node);
                    if (block)
                        writer.space();
                }
            }
        })(root || document.body);
        return { text: writer.text(), nodes: nodes, node: writer.node, start: writer.start, end: writer.end,
                 paragraphs: paragraphs, paragraphStarts: paragraphStarts };
    }

    // Start positions of the matches, in order, without overlaps.
    function findMatches(index, folded, options, limit) {
        var found = [];
        if (!folded)
            return found;
        for (var from = 0; limit < 0 || found.length < limit;) {
            var at = index.text.indexOf(folded, from);
            if (at < 0)
                break;
            // Without diacritics folded away, "a" must not match the "a" of "ā".
            var after = index.text.charAt(at + folded.length);
            if (!options.ignoreDiacritics && after && MARK.test(after) && !MARK.test(folded.charAt(folded.length - 1))) {
                from = at + 1;
                continue;
            }
            found.push(at);
            from = at + folded.length;
        }
        return found;
    }

    function styleSpan(span, style) {
        if (style.background)
            span.style.backgroundColor = style.background;
        if (style.underline) {
            span.style.textDecorationLine = 'underline';
            span.style.textDecorationColor = style.underline;
            span.style.textDecorationThickness = '2px';
            span.style.textUnderlineOffset = '3px';
        }
        if (style.title)
            span.title = style.title;
        if (style.key)
            span.setAttribute(KEY, style.key);
    }

    // Wraps the matched text of each hit in spans of the layer. Pieces are
    // wrapped from the end of the document backwards, so splitting a text
    // node never moves a piece still to come.
    function wrapHits(index, starts, length, layer, firstHit, style) {
        var pieces = [];
        starts.forEach(function (begin, hit) {
            var last = begin + length - 1;
            var firstNode = index.node[begin], lastNode = index.node[last];
            for (var n = firstNode; n <= lastNode; ++n) {
                var node = index.nodes[n];
                var from = n === firstNode ? index.start[begin] : 0;
                var to = n === lastNode ? index.end[last] : node.data.length;
                if (to > from && /\S/.test(node.data.substring(from, to)))
                    pieces.push({ node: node, from: from, to: to, hit: firstHit + hit });
            }
        });
        for (var i = pieces.length - 1; i >= 0; --i) {
            var piece = pieces[i];
            var text = piece.node;
            if (piece.to < text.data.length)
                text.splitText(piece.to);
            var middle = piece.from > 0 ? text.splitText(piece.from) : text;
            var span = document.createElement('span');
            span.setAttribute(LAYER, layer);
            span.setAttribute(HIT, String(piece.hit));
            styleSpan(span, style);
            middle.parentNode.insertBefore(span, middle);
            span.appendChild(middle);
        }
    }

    function layerSelector(layer) {
        return '[' + LAYER + '="' + CSS.escape(layer) + '"]';
    }

    function spansOf(layer) {
        return Array.from(document.querySelectorAll(layerSelector(layer)));
    }

    function hitSpans(layer, hit) {
        return Array.from(document.querySelectorAll(layerSelector(layer) + '[' + HIT + '="' + hit + '"]'));
    }

    function clear(layer) {
        if (!document.body)
            return;
        var parents = new Set();
        spansOf(layer).forEach(function (span) {
            var parent = span.parentNode;
            while (span.firstChild)
                parent.insertBefore(span.firstChild, span);
            parent.removeChild(span);
            parents.add(parent);
        });
        // Rejoin the split text so that repeated highlights do not fragment the page.
        parents.forEach(function (parent) {
            if (parent.isConnected)
                parent.normalize();
        });
    }

    function hitCount(layer) {
        var count = 0;
        spansOf(layer).forEach(function (span) {
            count = Math.max(count, Number(span.getAttribute(HIT)) + 1);
        });
        return count;
    }

    // The hit's box in viewport coordinates (CSS pixels), or null.
    function hitBox(layer, hit) {
        var box = null;
        hitSpans(layer, hit).forEach(function (span) {
            Array.from(span.getClientRects()).forEach(function (r) {
                if (r.width === 0 && r.height === 0)
                    return;
                if (!box) {
                    box = { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
                } else {
                    box.left = Math.min(box.left, r.left);
                    box.top = Math.min(box.top, r.top);
                    box.right = Math.max(box.right, r.right);
                    box.bottom = Math.max(box.bottom, r.bottom);
                }
            });
        });
        return box;
    }

    // The current hit of a layer of several stands out in a stronger colour.
    function markCurrent(layer, hit) {
        document.querySelectorAll(layerSelector(layer) + '[' + CURRENT + ']').forEach(function (span) {
            span.style.backgroundColor = span.getAttribute(CURRENT);
            span.removeAttribute(CURRENT);
        });
        if (hitCount(layer) < 2)
            return;
        hitSpans(layer, hit).forEach(function (span) {
            span.setAttribute(CURRENT, span.style.backgroundColor);
            span.style.backgroundColor = CURRENT_BACKGROUND;
        });
    }

    // How far to scroll along one axis so that [from, to] sits in the middle
    // of a view `size` long, or starts near its beginning when it is longer
    // than most of it.
    function offsetToCentre(from, to, size) {
        var length = to - from;
        return length > size * 0.8 ? from - size * 0.1 : from + length / 2 - size / 2;
    }

    // Scrolls the hit into the middle of the view and makes it the layer's
    // current hit. Sideways only when it lies partly outside the width shown
    // (a wide bilingual table in a narrow window).
    function scrollToHit(layer, hit) {
        var box = hitBox(layer, hit);
        if (!box)
            return false;
        var view = viewport();
        var width = view.clientWidth, height = view.clientHeight;
        var left = box.left < 0 || box.right > width ? offsetToCentre(box.left, box.right, width) : 0;
        window.scrollTo({ left: window.scrollX + left,
                          top: window.scrollY + offsetToCentre(box.top, box.bottom, height),
                          behavior: 'instant' });
        markCurrent(layer, hit);
        return true;
    }

    // The scrolling element measures the view without its scroll bars, in
    // standards and quirks mode alike (stored units have no document type).
    function viewport() {
        return document.scrollingElement || document.documentElement;
    }

    // The part of the page shown, in viewport coordinates: the view without its scroll bars.
    function visibleArea() {
        var view = viewport();
        return { left: 0, top: 0, right: view.clientWidth, bottom: view.clientHeight };
    }

    function normalOptions(options) {
        options = options || {};
        return {
            matchCase: !!options.matchCase,
            ignoreDiacritics: !!options.ignoreDiacritics,
            html: !!options.textIsHtml,
            limit: typeof options.limit === 'number' && options.limit > 0 ? options.limit : -1,
            paragraph: typeof options.paragraph === 'number' && options.paragraph > 0 ? options.paragraph : 0
        };
    }

    // Where the text of paragraph n (from 1) begins, or -1 when there is no such paragraph.
    function paragraphStart(index, paragraph) {
        return paragraph > 0 && paragraph <= index.paragraphStarts.length ? index.paragraphStarts[paragraph - 1] : -1;
    }

    // The first occurrence, or with an origin the one nearest to it: a
    // passage repeated word for word is found where it was taken from.
    function firstOrNearest(index, folded, options, origin) {
        if (origin < 0)
            return findMatches(index, folded, options, 1);
        var best = null;
        findMatches(index, folded, options, -1).forEach(function (at) {
            if (best === null || Math.abs(at - origin) < Math.abs(best - origin))
                best = at;
        });
        return best === null ? [] : [best];
    }

    // Replaces the layer's highlights by every occurrence of each item's text
    // (at most options.limit per item); returns the number of hits.
    function highlight(layer, items, options) {
        clear(layer);
        if (!document.body)
            return 0;
        options = normalOptions(options);
        var hits = 0, index = null;
        items.forEach(function (item) {
            var folded = foldNeedle(item.text, options);
            if (!folded)
                return;
            // A hit wrapped by the previous item split text nodes: index afresh.
            index = index || indexBody(options);
            var starts = findMatches(index, folded, options, options.limit);
            if (starts.length === 0)
                return;
            wrapHits(index, starts, folded.length, layer, hits, item);
            hits += starts.length;
            index = null;
        });
        return hits;
    }

    // Highlights the first occurrence of the text, or else of the longest run
    // of its words that occurs. A run found anywhere stays found when it is
    // shortened, so one pass with two ends finds the longest.
    function highlightLongestRun(layer, item, options) {
        clear(layer);
        options = normalOptions(options);
        var folded = foldNeedle(item.text, options);
        var words = folded ? folded.split(' ') : [];
        var result = { words: words.length, found: 0, hits: 0 };
        if (!document.body || words.length === 0)
            return result;
        var index = indexBody(options);
        var best = { from: 0, to: 0 };
        // Most passages are still there whole.
        if (findMatches(index, folded, options, 1).length > 0)
            best = { from: 0, to: words.length };
        for (var from = 0, to = 1; best.to - best.from < words.length && to <= words.length;) {
            if (from < to && findMatches(index, words.slice(from, to).join(' '), options, 1).length > 0) {
                if (to - from > best.to - best.from)
                    best = { from: from, to: to };
                ++to;
            } else if (from < to) {
                ++from;
            } else {
                ++to;
            }
        }
        var origin = paragraphStart(index, options.paragraph);
        if (best.to === best.from) {
            // Nothing of it is left: the reader still lands where it was.
            if (origin >= 0)
                index.paragraphs[options.paragraph - 1].scrollIntoView({ block: 'center', behavior: 'instant' });
            return result;
        }
        var run = words.slice(best.from, best.to).join(' ');
        var starts = firstOrNearest(index, run, options, origin);
        wrapHits(index, starts, run.length, layer, 0, item);
        result.found = best.to - best.from;
        result.hits = starts.length;
        return result;
    }

    // Scrolls the first occurrence of the text to the top of the view, highlighted or not.
    function scrollToText(text, options) {
        options = normalOptions(options);
        var folded = foldNeedle(text, options);
        if (!document.body || !folded)
            return false;
        var index = indexBody(options);
        var starts = findMatches(index, folded, options, 1);
        if (starts.length === 0)
            return false;
        var last = starts[0] + folded.length - 1;
        var range = document.createRange();
        range.setStart(index.nodes[index.node[starts[0]]], index.start[starts[0]]);
        range.setEnd(index.nodes[index.node[last]], index.end[last]);
        window.scrollTo({ left: window.scrollX, top: window.scrollY + range.getBoundingClientRect().top,
                          behavior: 'instant' });
        return true;
    }

    // The paragraph (from 1, as paragraph options count) the selection starts
    // in, or the first one after its start; 0 for none.
    function selectionParagraph() {
        var selection = window.getSelection();
        if (!document.body || !selection || selection.rangeCount === 0)
            return 0;
        var range = selection.getRangeAt(0);
        var node = range.startContainer;
        if (node.nodeType === Node.ELEMENT_NODE && node.childNodes[range.startOffset])
            node = node.childNodes[range.startOffset];
        var element = node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement;
        var paragraph = element && (element.closest('p') || element.querySelector('p'));
        if (!paragraph)
            return 0;
        return Array.prototype.indexOf.call(document.body.getElementsByTagName('P'), paragraph) + 1;
    }

    // The key of the layer's highlight under a point of the viewport, or ''.
    function keyAt(layer, x, y) {
        var element = document.elementFromPoint(x, y);
        var span = element && element.closest(layerSelector(layer));
        return span ? span.getAttribute(KEY) || '' : '';
    }

    return {
        highlight: highlight,
        highlightLongestRun: highlightLongestRun,
        clear: clear,
        hitCount: hitCount,
        hitBox: hitBox,
        scrollToHit: scrollToHit,
        visibleArea: visibleArea,
        scrollToText: scrollToText,
        keyAt: keyAt,
        selectionParagraph: selectionParagraph,
        fold: function (text, options) { return foldNeedle(text, normalOptions(options)); }
    };
})();
