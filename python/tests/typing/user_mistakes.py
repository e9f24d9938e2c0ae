"""Mistakes mypy --strict reports: each line marked `# error` gives exactly one error."""

import rollcoater

s = rollcoater.solve()
text: str = s.Hr  # error
s.Hr2  # error
rollcoater.sensitivity("Hx", "U3")  # error
rollcoater.sensitivity("Hr", "U3")  # error
rollcoater.sensitivity("Hr", step="1e-2")  # error
summary = rollcoater.monte_carlo(100, summary_only=True)
rollcoater.summarize(summary)  # error
rollcoater.summarize(rollcoater.sweep(), quantities=["Hx"])  # error
rollcoater.monte_carlo(100, seed="7")  # error
study = rollcoater.monte_carlo(100)
study.entropi  # error
rollcoater.solve_for("Hx", 0.1, "U2", (-20.0, -5.0))  # error
rollcoater.sensitivity("Hr").notes  # error
