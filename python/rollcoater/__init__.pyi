"""The flow of a liquid in the gap of a reverse roll coater.

Roll 1 (radius R1, surface speed U1 > 0) carries the liquid into the gap, roll 2
(R2, U2 < 0) turns the other way. The one-dimensional Reynolds equation is solved
from the inlet stagnation point X2 to the film-split point X1 on a 0.01 cm grid.
Units: cm, cm/s, Pa, Pa.s.
"""

from os import PathLike
from typing import (Any, Callable, ClassVar, Dict, Hashable, Iterable, Literal, Mapping, Optional, Protocol, Sequence,
                    Tuple, TypedDict, Union, overload)

import numpy as np
import numpy.typing as npt

__version__: str
ROW_BYTES: int
"""Bytes a row of a sweep()'s or solve_many()'s table is counted at against max_bytes."""

Number = Union[float, int]
Values = Union[Number, Iterable[Number], npt.ArrayLike]
TargetQuantity = Literal["Hr", "Qr", "H1", "X1", "Pmax", "F"]
VariedInput = Literal["U2", "X2", "U1", "H0", "n"]
FloatArray = npt.NDArray[np.float64]
IntArray = npt.NDArray[np.int64]
TextArray = npt.NDArray[np.str_]
ObjectArray = npt.NDArray[np.object_]
Progress = Callable[[int, int], object]
InputName = Literal["R1", "R2", "U1", "U2", "H0", "X2", "Mu", "n"]
ResultName = Literal["trials", "N", "X1", "H1", "Qr", "Hr", "Q", "Pmax", "xPmax", "Pmin", "xPmin", "F", "Tau1max",
                     "Tau2max"]

class Frame(Protocol):
    """What the functions read of a pandas DataFrame (pandas has no types of its own here)."""

    @property
    def columns(self) -> Any: ...
    @property
    def attrs(self) -> Dict[Hashable, Any]: ...
    def __getitem__(self, key: Any) -> Any: ...
    def __len__(self) -> int: ...

class InputError(ValueError):
    """The inputs break a rule of the program; the message is the program's own."""

    inputs: tuple[str, ...]
    """The names of the broken rule's inputs, such as ("U1", "U2")."""
    values: tuple[float, ...]
    """Their values, in the same order."""

class CalculationError(RuntimeError):
    """The calculation of a valid case did not come to a result."""

    bracket: Optional[Tuple[float, float]]
    """solve_for(): the bracket (lo, hi) as given; None otherwise."""
    runs: int
    """solve_for(): the calculations the search made; 0 otherwise."""
    reason: str
    """solve_for(): "no-sign-change", "run-failed" or "jump"; "" otherwise."""

class SplitNotFound(CalculationError):
    """The search found no film-split point within its limits."""

class RangeTooLong(CalculationError):
    """The film-split search needed more than 6001 grid points."""

class FloatError(CalculationError, ArithmeticError):
    """An invalid operation, a division by zero or an overflow ended the calculation."""

class ResultsFileError(ValueError):
    """A file that is not a complete results file."""

    filename: str
    line: int
    """1-based line that is not what the program writes there; 0 for the file as a whole."""
    ends_early: bool
    """The file is the start of a results file: still being written, or its run failed."""

class Solution:
    """The result of one complete calculation (returned by solve()).

    The arrays are read-only copies: a later solve() leaves them as they are.
    Two Solutions are equal when every input and number is, bit for bit (a NaN
    equal to a NaN at the same place); a Solution is not hashable.
    """

    __hash__: ClassVar[None]  # type: ignore[assignment]
    def __eq__(self, other: object) -> bool: ...

    @property
    def R1(self) -> float:
        """Radius of roll 1, cm."""
    @property
    def R2(self) -> float:
        """Radius of roll 2, cm."""
    @property
    def U1(self) -> float:
        """Surface speed of roll 1, cm/s."""
    @property
    def U2(self) -> float:
        """Surface speed of roll 2, cm/s."""
    @property
    def H0(self) -> float:
        """Minimum gap, cm."""
    @property
    def X2(self) -> float:
        """Inlet stagnation point, cm."""
    @property
    def Mu(self) -> float:
        """Viscosity, or the consistency K of a power-law liquid (n != 1), Pa.s (Pa.s^n for a power-law liquid)."""
    @property
    def n(self) -> float:
        """Flow behaviour index of a power-law liquid (1: Newtonian)."""
    @property
    def X1(self) -> float:
        """Film-split position, cm."""
    @property
    def H1(self) -> float:
        """Gap at the film split, cm."""
    @property
    def N(self) -> int:
        """Index of the last grid point; the grid has N + 1 points."""
    @property
    def Qr(self) -> float:
        """Flow rate carried over by roll 1, per width, cm3/s per cm."""
    @property
    def Hr(self) -> float:
        """Film thickness carried over by roll 1, cm."""
    @property
    def trials(self) -> int:
        """Pressure marches the film-split search made."""
    @property
    def runs(self) -> int:
        """Complete calculations made to find this case: 1 from solve(), more from solve_for()."""
    @property
    def Pmax(self) -> float:
        """Largest pressure, Pa."""
    @property
    def xPmax(self) -> float:
        """First position of the largest pressure, cm."""
    @property
    def Pmin(self) -> float:
        """Smallest pressure, Pa."""
    @property
    def xPmin(self) -> float:
        """First position of the smallest pressure, cm."""
    @property
    def F(self) -> float:
        """Force that pushes the rolls apart, per width, N/m."""
    @property
    def Q(self) -> float:
        """Net flow through the gap per width, (U1 + U2) H1 / 2, cm3/s per cm."""
    @property
    def Tau1max(self) -> float:
        """Largest shear stress on roll 1 (absolute value), Pa."""
    @property
    def Tau2max(self) -> float:
        """Largest shear stress on roll 2 (absolute value), Pa."""
    @property
    def x(self) -> FloatArray:
        """Positions of the grid points, shape (N+1,), cm; x[N] == X1."""
    @property
    def P(self) -> FloatArray:
        """Pressures, shape (N+1,), Pa; P[N] == 0."""
    @property
    def dPdx(self) -> FloatArray:
        """Pressure gradients, shape (N+1,), Pa/cm."""
    @property
    def H(self) -> FloatArray:
        """Gaps, shape (N+1,), cm."""
    @property
    def U(self) -> FloatArray:
        """Velocities, shape (N+1, 21), cm/s: U[k, j] at y = H[k] * j / 20 from roll 1."""
    def write(self, path: Union[str, PathLike[str]], decimal_mark: Literal[".", ","] = ".") -> None:
        """Writes the results file, byte for byte what rollcoater-cli writes for the same inputs."""
    def to_dict(self) -> Dict[str, Any]:
        """The inputs, the scalar results and the arrays x, P, dPdx, H, U as a dict."""
    @overload
    def profile(self, as_frame: Literal[False] = ...) -> Dict[str, FloatArray]: ...
    @overload
    def profile(self, as_frame: Literal[True]) -> Any:
        """x (cm), P (Pa), dPdx (Pa/cm) and H (cm) as columns: a dict of arrays, or a DataFrame."""

def solve(
    R1: Number = 10.0,
    R2: Number = 5.0,
    U1: Number = 50.0,
    U2: Number = -10.0,
    H0: Number = 0.25,
    X2: Number = -4.0,
    Mu: Number = 0.05,
    n: Number = 1.0,
) -> Solution:
    """Calculates one case as rollcoater-cli does and returns a Solution.

    Raises InputError, SplitNotFound, RangeTooLong or FloatError with the program's message.
    """

def solve_for(
    quantity: TargetQuantity,
    target: Number,
    vary: VariedInput,
    bracket: Sequence[Number],
    *,
    R1: Number = 10.0,
    R2: Number = 5.0,
    U1: Number = 50.0,
    U2: Number = -10.0,
    H0: Number = 0.25,
    X2: Number = -4.0,
    Mu: Number = 0.05,
    n: Number = 1.0,
    rtol: Number = 1e-10,
    xtol: Number = 0.0,
) -> Solution:
    """Finds the `vary` in `bracket` (lo, hi) whose run gives `quantity` == `target`; returns its Solution.

    Brent's method on the full calculation; the result is within rtol relative of
    the target, or the better end of a bracket narrower than xtol; its `runs` is the
    number of calculations made. The other inputs keep solve()'s defaults; the varied one must not be
    given (TypeError). Quantities are smooth in U1 and U2 (for n = 1; for n != 1 X1 and
    H1 move with U2/U1 in small steps too) and move in small steps over X2, H0 and n. Raises CalculationError with the message when the bracket holds no
    solution (no sign change, a failed run, or a jump over the target); ValueError for
    unknown names, a target that is not finite or a bracket of other than two items;
    InputError for a bracket end that is not finite.
    """

# The table sweep() and solve_many() return: one entry per case, in case order.
# message is an object array of str (rows with the same message share one str).
# n is there only when the call gives it (or varies it).
SweepTable = TypedDict(
    "SweepTable",
    {
        "R1": FloatArray, "R2": FloatArray, "U1": FloatArray, "U2": FloatArray,
        "H0": FloatArray, "X2": FloatArray, "Mu": FloatArray,
        "status": TextArray, "message": ObjectArray, "trials": IntArray, "N": IntArray,
        "X1": FloatArray, "H1": FloatArray, "Qr": FloatArray, "Hr": FloatArray, "Q": FloatArray,
        "Pmax": FloatArray, "xPmax": FloatArray, "Pmin": FloatArray, "xPmin": FloatArray,
        "F": FloatArray, "Tau1max": FloatArray, "Tau2max": FloatArray,
    },
)

@overload
def sweep(
    threads: Optional[int] = None,
    *,
    R1: Values = ...,
    R2: Values = ...,
    U1: Values = ...,
    U2: Values = ...,
    H0: Values = ...,
    X2: Values = ...,
    Mu: Values = ...,
    n: Values = ...,
    as_frame: Literal[False] = False,
    progress: Optional[Progress] = None,
    max_bytes: Optional[int] = None,
    target: Optional[Tuple[TargetQuantity, Number]] = None,
    vary: Optional[Tuple[VariedInput, Number, Number]] = None,
    part: Optional[Tuple[int, int]] = None,
) -> SweepTable: ...
@overload
def sweep(
    threads: Optional[int] = None,
    *,
    R1: Values = ...,
    R2: Values = ...,
    U1: Values = ...,
    U2: Values = ...,
    H0: Values = ...,
    X2: Values = ...,
    Mu: Values = ...,
    n: Values = ...,
    as_frame: Literal[True],
    progress: Optional[Progress] = None,
    max_bytes: Optional[int] = None,
    target: Optional[Tuple[TargetQuantity, Number]] = None,
    vary: Optional[Tuple[VariedInput, Number, Number]] = None,
    part: Optional[Tuple[int, int]] = None,
) -> Any:
    """Runs every combination of the given values, each case as solve() runs it.

    Cases come in the order R1, R2, U1, U2, H0, X2, Mu, n with the last varying fastest,
    on `threads` worker threads (None: one per hardware thread, else 1 to 4096),
    GIL released. status is "ok", "input", "split-not-found", "range-too-long",
    "float-error" or "no-target", message the program's message; a failed case has
    N == -1 and NaN numbers. as_frame=True returns a pandas DataFrame. progress(done,
    total) is called at least every 0.2 s. A table larger than max_bytes (default a
    quarter of the physical memory) raises MemoryError before any case runs.
    target=(quantity, value) with vary=(input, lo, hi) solves each case for the input.
    part=(K, M): only the K-th of M contiguous parts of the cases (as rollcoater-sweep --part K/M).
    """

@overload
def solve_many(
    frame: Any,
    /,
    *,
    R1: Values = ...,
    R2: Values = ...,
    U1: Values = ...,
    U2: Values = ...,
    H0: Values = ...,
    X2: Values = ...,
    Mu: Values = ...,
    n: Values = ...,
    threads: Optional[int] = None,
    progress: Optional[Progress] = None,
    max_bytes: Optional[int] = None,
) -> Any: ...
@overload
def solve_many(
    frame: None = None,
    /,
    *,
    R1: Values = ...,
    R2: Values = ...,
    U1: Values = ...,
    U2: Values = ...,
    H0: Values = ...,
    X2: Values = ...,
    Mu: Values = ...,
    n: Values = ...,
    threads: Optional[int] = None,
    as_frame: Literal[False] = False,
    progress: Optional[Progress] = None,
    max_bytes: Optional[int] = None,
) -> SweepTable: ...
@overload
def solve_many(
    frame: None = None,
    /,
    *,
    R1: Values = ...,
    R2: Values = ...,
    U1: Values = ...,
    U2: Values = ...,
    H0: Values = ...,
    X2: Values = ...,
    Mu: Values = ...,
    n: Values = ...,
    threads: Optional[int] = None,
    as_frame: Literal[True],
    progress: Optional[Progress] = None,
    max_bytes: Optional[int] = None,
) -> Any:
    """Runs the cases of the inputs' values zipped row by row (a single number serves every row).

    The same table as sweep(), one row per case in order; a failed case fills its row.
    A pandas DataFrame as the one positional argument gives a DataFrame with its index
    and its other columns (first, unchanged); a column named as an input but for letter
    case is a ValueError.
    """

class ResultsFile(TypedDict):
    R1: float
    R2: float
    U1: float
    U2: float
    H0: float
    X2: float
    Mu: float
    n: float
    """The flow behaviour index; 1.0 for a file of a Newtonian run."""
    decimal_mark: str
    x: FloatArray
    P: FloatArray
    dPdx: FloatArray
    H: FloatArray
    U: FloatArray
    """Shape (rows, 11): the velocities at y = H * j / 20 for j = 0, 2, ..., 20."""
    inlet_j: IntArray
    inlet_y: FloatArray
    inlet_U: FloatArray
    Qr: float
    Hr: float

def read_results(path: Union[str, PathLike[str]]) -> ResultsFile:
    """Reads a results file as the program writes it; the numbers are those the file shows.

    Raises OSError when it cannot be read, ResultsFileError when it is not a complete results file.
    """

# An input of a tolerance study: fixed, (nominal, sd) of a normal spread (a
# tuple or a list), or a frozen distribution with .rvs(size=, random_state=).
Spread = Union[Number, Tuple[Number, Number], Sequence[Number], Any]
# The entropy of a study's root SeedSequence; seed=entropy repeats the study.
Entropy = Union[int, Tuple[int, ...]]
# A seed as NumPy takes it: None for fresh entropy, an int (0 or more) or a
# sequence of them, a SeedSequence or a Generator.
Seed = Union[None, int, Sequence[int], np.random.SeedSequence, np.random.Generator]

class Stats(TypedDict):
    """The statistics of one quantity in a Summary."""

    n: int
    mean: float
    sd: float
    quantiles: Dict[float, float]

class StudyTable(Dict[str, npt.NDArray[Any]]):
    """monte_carlo()'s table (solve_many's columns) with the entropy of the study's root SeedSequence."""

    entropy: Entropy

class Summary:
    """The summary of a tolerance table: stats[q] for each quantity summarized
    (n, mean, sd, quantiles {p: value} for each probability asked), failures
    {status: {message: count}}, resolution (0: exact; else the relative bin
    width of streamed quantiles), entropy (that of a monte_carlo() study, or None)."""

    samples: int
    stats: Dict[str, Stats]
    failures: Dict[str, Dict[str, int]]
    resolution: float
    entropy: Optional[Entropy]
    def __init__(self, samples: int, stats: Dict[str, Stats], failures: Dict[str, Dict[str, int]],
                 resolution: float, entropy: Optional[Entropy] = None) -> None: ...
    @property
    def quantities(self) -> Tuple[str, ...]:
        """The names of the quantities summarized, in order."""
    @property
    def probabilities(self) -> Tuple[float, ...]:
        """The probabilities of the quantiles, in order."""
    @property
    def failed(self) -> float:
        """The fraction of the samples whose run failed."""
    def failed_by_status(self) -> Dict[str, float]:
        """{status: fraction of the samples}."""
    def to_csv(self) -> str:
        """A row per statistic, the quantities as columns under the sweep's names."""
    def to_frame(self) -> Any:
        """The rows of to_csv() as a pandas DataFrame indexed by statistic."""
    def _repr_html_(self) -> str: ...

class Sensitivities(Dict[str, float]):
    """sensitivity()'s {input: slope}, with the relative steps used and a note."""

    steps: Dict[str, float]
    note: str
    """"" or why some slopes measured a stair rather than a slope."""

Quantities = Union[None, ResultName, Iterable[ResultName]]
Quantiles = Union[float, Iterable[float]]

@overload
def monte_carlo(
    samples: int,
    seed: Seed = None,
    client: Any = None,
    summary_only: Literal[False] = False,
    max_bytes: Optional[int] = None,
    *,
    as_frame: Literal[False] = False,
    R1: Spread = 10.0,
    R2: Spread = 5.0,
    U1: Spread = 50.0,
    U2: Spread = -10.0,
    H0: Spread = 0.25,
    X2: Spread = -4.0,
    Mu: Spread = 0.05,
    n: Spread = 1.0,
) -> StudyTable: ...
@overload
def monte_carlo(
    samples: int,
    seed: Seed = None,
    client: Any = None,
    summary_only: Literal[False] = False,
    max_bytes: Optional[int] = None,
    *,
    as_frame: Literal[True],
    R1: Spread = 10.0,
    R2: Spread = 5.0,
    U1: Spread = 50.0,
    U2: Spread = -10.0,
    H0: Spread = 0.25,
    X2: Spread = -4.0,
    Mu: Spread = 0.05,
    n: Spread = 1.0,
) -> Any: ...
@overload
def monte_carlo(
    samples: int,
    seed: Seed,
    client: Any,
    summary_only: Literal[True],
    max_bytes: Optional[int] = None,
    *,
    quantities: Quantities = None,
    quantiles: Quantiles = (0.05, 0.5, 0.95),
    R1: Spread = 10.0,
    R2: Spread = 5.0,
    U1: Spread = 50.0,
    U2: Spread = -10.0,
    H0: Spread = 0.25,
    X2: Spread = -4.0,
    Mu: Spread = 0.05,
    n: Spread = 1.0,
) -> Summary: ...
@overload
def monte_carlo(
    samples: int,
    seed: Seed = None,
    client: Any = None,
    *,
    summary_only: Literal[True],
    max_bytes: Optional[int] = None,
    quantities: Quantities = None,
    quantiles: Quantiles = (0.05, 0.5, 0.95),
    R1: Spread = 10.0,
    R2: Spread = 5.0,
    U1: Spread = 50.0,
    U2: Spread = -10.0,
    H0: Spread = 0.25,
    X2: Spread = -4.0,
    Mu: Spread = 0.05,
    n: Spread = 1.0,
) -> Summary: ...
@overload
def monte_carlo(
    samples: int,
    seed: Seed = None,
    client: Any = None,
    summary_only: bool = False,
    max_bytes: Optional[int] = None,
    *,
    as_frame: bool = False,
    quantities: Quantities = None,
    quantiles: Quantiles = (0.05, 0.5, 0.95),
    R1: Spread = 10.0,
    R2: Spread = 5.0,
    U1: Spread = 50.0,
    U2: Spread = -10.0,
    H0: Spread = 0.25,
    X2: Spread = -4.0,
    Mu: Spread = 0.05,
    n: Spread = 1.0,
) -> Union[StudyTable, Summary, Any]:
    """Runs `samples` cases with inputs drawn at random (chunks of 10000, each seeded from the
    root SeedSequence(seed); seed None draws fresh entropy, kept as the result's entropy);
    returns a StudyTable, a DataFrame with as_frame=True, or a Summary of `quantities` at
    `quantiles` with summary_only=True.
    """

def summarize(
    table: Union[Mapping[str, object], Frame],
    quantities: Quantities = None,
    quantiles: Quantiles = (0.05, 0.5, 0.95),
) -> Summary:
    """Mean, sd and quantiles of the quantities (None: Hr, Qr, Pmax and F) over the complete runs
    (exact), failures by reason."""

def sensitivity(
    quantity: ResultName,
    wrt: Union[None, InputName, Iterable[InputName]] = None,
    *,
    step: Optional[float] = None,
    R1: Number = 10.0,
    R2: Number = 5.0,
    U1: Number = 50.0,
    U2: Number = -10.0,
    H0: Number = 0.25,
    X2: Number = -4.0,
    Mu: Number = 0.05,
    n: Number = 1.0,
) -> Sensitivities:
    """d(quantity)/d(input) by central differences for each input of wrt (None: every input), with a
    relative step (default 1e-4 where the quantity is smooth in the input, 1e-2 where it moves in
    stairs); a step below 1e-3 on a stair input answers with a note. A step lost in rounding is a
    ValueError; a failure at a shifted point names the input and the shift."""
