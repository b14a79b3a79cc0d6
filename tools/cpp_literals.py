"""C++ literals for generated sources, shared by every generator of src/data/."""

from __future__ import annotations


def as_double_literal(text: str) -> str:
    """The CSV text as a C++ double literal, denoting the same value."""
    float(text)  # refuse anything that is not a number
    if any(c in text for c in ".eE"):
        return text
    return text + ".0"
