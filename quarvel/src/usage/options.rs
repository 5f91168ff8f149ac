//! The settings of the analysis.

/// What the result of the analysis is for.
#[derive(Debug, Clone, Copy, PartialEq, Eq, Hash)]
pub enum Purpose {
    /// The result becomes bounds on a generated impl: the qualified self of
    /// `<T as Trait>::Item` is not examined, as bounding `T` for it is not
    /// needed.
    BoundImpl,
    /// The result declares parameters (of a generated type or function):
    /// the qualified self is examined too.
    Declare,
}

/// The settings of the analysis, made from a [`Purpose`].
///
/// ```
/// use quarvel::usage::{Options, Purpose};
///
/// let options: Options = Purpose::Declare.into();
/// assert!(options.include_type_path_qself());
/// assert!(!Options::from(Purpose::BoundImpl).include_type_path_qself());
/// ```
#[derive(Debug, Clone, Copy, PartialEq, Eq, Hash)]
pub struct Options {
    purpose: Purpose,
}

impl Options {
    /// The settings for `purpose`.
    pub fn new(purpose: Purpose) -> Self {
        Options { purpose }
    }

    /// What the result is for.
    pub fn purpose(&self) -> Purpose {
        self.purpose
    }

    /// Whether the `T` of `<T as Trait>::Item` is examined: only to declare.
    pub fn include_type_path_qself(&self) -> bool {
        self.purpose == Purpose::Declare
    }
}

impl From<Purpose> for Options {
    fn from(purpose: Purpose) -> Self {
        Options::new(purpose)
    }
}
