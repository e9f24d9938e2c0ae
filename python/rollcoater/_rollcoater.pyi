# The compiled half of the package, as the package's own modules call it; users
# see its classes through the package (__init__.pyi).
from os import PathLike
from typing import Any, Dict, List, Optional, Sequence, Tuple, Union

from . import (
    CalculationError as CalculationError,
    FloatError as FloatError,
    InputError as InputError,
    RangeTooLong as RangeTooLong,
    ResultsFileError as ResultsFileError,
    Solution as Solution,
    SplitNotFound as SplitNotFound,
)

__version__: str
# (name, default, unit, description) of each input, in the order of a case.
INPUTS: Tuple[Tuple[str, float, str, str], ...]
# (name, unit, ASCII unit, description, count, targetable, smooth for n = 1, smooth for n != 1).
RESULTS: Tuple[Tuple[str, str, str, str, bool, bool, Tuple[str, ...], Tuple[str, ...]], ...]
COLUMNS: Tuple[str, ...]
OPTIONAL_INPUTS: Tuple[str, ...]
POWER_LAW_UNITS: Dict[str, str]
FLOW_INDEX_RANGE: Tuple[float, float]
MAX_CASES: int
TARGET_TOLERANCE: float
TARGET_QUANTITIES: Tuple[str, ...]
VARIED_INPUTS: Tuple[str, ...]

def solution_from_state(state: Tuple[Any, ...]) -> Solution: ...
def solve(inputs: Sequence[float]) -> Solution: ...
def solve_for(quantity: str, target: float, vary: str, lo: float, hi: float, fixed: Sequence[float], rtol: float,
              xtol: float) -> Solution: ...
def run_table(func: str, columns: List[Any], given: List[str], zipped: bool, threads: int, progress: Any,
              target: Optional[Tuple[str, float, str, float, float]], part: Optional[Tuple[int, int]]) -> Dict[str, Any]: ...
def part_range(total: int, part: int, parts: int) -> Tuple[int, int]: ...
def read_results(path: Union[str, PathLike[str]]) -> Dict[str, Any]: ...
