"""Numbers as the results viewer shows them to people (its EngineeringText):
four significant digits without trailing zeros, plain between 1e-3 and 1e5
("28.84", "0.25", "-4"), otherwise a mantissa and an exponent that is a
multiple of three ("-290.6e-9", "1.235e6"); a space and the unit follow when
given. Not a number is an em dash."""

import math


def engineering_text(v: float, unit: str = "") -> str:
    if math.isnan(v):
        s = "\u2014"
    elif math.isinf(v):
        s = "-\u221e" if v < 0 else "\u221e"
    else:
        # Four significant digits first, so that 99999.7 counts as 1e5.
        mantissa, _, exp = f"{v:.3e}".partition("e")
        exponent = int(exp)
        digits = mantissa.lstrip("-").replace(".", "")
        zero = digits == "0000"
        plain = zero or -3 <= exponent < 5
        shown = exponent if plain else exponent - exponent % 3  # the exponent of the text
        point = 1 if zero else exponent - (0 if plain else shown) + 1  # after digits[point - 1]
        if point <= 0:
            whole, fraction = "0", "0" * -point + digits
        elif point >= 4:
            whole, fraction = digits + "0" * (point - 4), ""
        else:
            whole, fraction = digits[:point], digits[point:]
        fraction = fraction.rstrip("0")
        s = ("-" if mantissa.startswith("-") and not zero else "") + whole + ("." + fraction if fraction else "")
        if not plain:
            s += f"e{shown}"
    return f"{s} {unit}" if unit else s
