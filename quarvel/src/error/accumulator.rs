//! Gathering many errors so that every problem is reported at once.

use super::{Error, Result};

/// Collects the errors of a piece of work that should report every problem
/// it finds rather than stop at the first.
///
/// An accumulator must be finished with [`finish`](Accumulator::finish),
/// [`finish_with`](Accumulator::finish_with) or
/// [`into_inner`](Accumulator::into_inner). Dropping an unfinished one panics,
/// so a collected error cannot be forgotten silently.
///
/// ```
/// use quarvel::Error;
///
/// let mut errors = Error::accumulator();
/// let a: Option<u8> = errors.handle(Ok(1));
/// errors.handle::<u8>(Err(Error::missing_field("b")));
/// errors.push(Error::duplicate_field("c"));
/// assert_eq!(a, Some(1));
/// assert_eq!(errors.finish().unwrap_err().len(), 2);
/// ```
#[derive(Debug)]
#[must_use = "an accumulator must be finished"]
pub struct Accumulator(Option<Vec<Error>>);

const DEFUSED: &str = "quarvel internal error: Accumulator accessed after defuse";

impl Accumulator {
    fn errors(&mut self) -> &mut Vec<Error> {
        self.0.as_mut().expect(DEFUSED)
    }

    fn take(&mut self) -> Vec<Error> {
        self.0.take().expect(DEFUSED)
    }

    /// Adds an error.
    pub fn push(&mut self, error: Error) {
        self.errors().push(error);
    }

    /// The value of a success; for a failure, records the error and gives
    /// `None`.
    pub fn handle<T>(&mut self, result: Result<T>) -> Option<T> {
        match result {
            Ok(value) => Some(value),
            Err(error) => {
                self.push(error);
                None
            }
        }
    }

    /// [`Accumulator::handle`] of what `f` returns; lets a block use `?` and
    /// still report into the accumulator.
    ///
    /// ```
    /// let mut errors = quarvel::Error::accumulator();
    /// let sum = errors.handle_in(|| {
    ///     let a: u8 = "1".parse().map_err(quarvel::Error::custom)?;
    ///     let b: u8 = "x".parse().map_err(quarvel::Error::custom)?;
    ///     Ok(a + b)
    /// });
    /// assert_eq!(sum, None);
    /// assert!(errors.finish().is_err());
    /// ```
    pub fn handle_in<T, F: FnOnce() -> Result<T>>(&mut self, f: F) -> Option<T> {
        self.handle(f())
    }

    /// Success when nothing was collected, else the collected errors.
    pub fn finish(self) -> Result<()> {
        self.finish_with(())
    }

    /// `value` when nothing was collected; otherwise the one collected error
    /// itself, or all of them combined in the order they came.
    pub fn finish_with<T>(mut self, value: T) -> Result<T> {
        let errors = self.take();
        if errors.is_empty() {
            Ok(value)
        } else {
            Err(Error::multiple(errors))
        }
    }

    /// The collected errors as they are, finishing the accumulator.
    pub fn into_inner(mut self) -> Vec<Error> {
        self.take()
    }
}

impl Default for Accumulator {
    fn default() -> Self {
        Accumulator(Some(Vec::new()))
    }
}

impl Extend<Error> for Accumulator {
    fn extend<I: IntoIterator<Item = Error>>(&mut self, errors: I) {
        self.errors().extend(errors);
    }
}

impl Drop for Accumulator {
    fn drop(&mut self) {
        // A second panic while unwinding would abort the process.
        if std::thread::panicking() {
            return;
        }
        if let Some(errors) = &self.0 {
            if errors.is_empty() {
                panic!("quarvel::error::Accumulator dropped without being finished");
            }
            panic!(
                "quarvel::error::Accumulator dropped without being finished. {} errors were lost.",
                errors.len()
            );
        }
    }
}
