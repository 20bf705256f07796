#pragma once
#include "platform/LineFile.h"

#include <QByteArray>
#include <QByteArrayView>

// The line forms of a block in a record: "\t<TAG>", "\t\t<name>value", "\t</TAG>", each
// written with CR LF. Values are written as they are: never quoted, never escaped.

// Hands out the lines of a record one after the other (without their line ends).
using LineSource = platform::LineSource;

// Splits a field line: the value is everything after the first ">", the name what stands
// between the first "<" and the first ">" after it. False for a line without a ">" or "<".
bool parseFieldLine(QByteArrayView line, QByteArrayView& name, QByteArrayView& value);

inline void appendLine(QByteArray& out, QByteArrayView line)
{
    out.append(line);
    out.append("\r\n", 2);
}

inline void appendFieldLine(QByteArray& out, QByteArrayView name, QByteArrayView value)
{
    out.append("\t\t<", 3);
    out.append(name);
    out.append('>');
    out.append(value);
    out.append("\r\n", 2);
}
