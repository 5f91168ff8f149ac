//! `FromMeta` for integers, floats and the non-zero integers, from numeric
//! literals (negative ones included) and from strings holding a number.

use std::num::{
    IntErrorKind, NonZeroI128, NonZeroI16, NonZeroI32, NonZeroI64, NonZeroI8, NonZeroIsize,
    NonZeroU128, NonZeroU16, NonZeroU32, NonZeroU64, NonZeroU8, NonZeroUsize,
};
use std::str::FromStr;

use syn::Lit;

use super::FromMeta;
use crate::{Error, Result};

fn out_of_range(digits: &str, ty: &str) -> Error {
    Error::custom(format!("Number `{}` is out of range for `{}`", digits, ty))
}

/// An integer from its decimal digits. The digits of an integer literal are
/// always well formed, so a failure there is a value out of range; text from a
/// string may also be no number at all.
fn parse_int<T>(digits: &str, ty: &str) -> Result<T>
where
    T: FromStr<Err = std::num::ParseIntError>,
{
    // Negative zero is zero, also for unsigned types.
    let unsigned_zero =
        digits.len() > 1 && digits.starts_with('-') && digits[1..].bytes().all(|b| b == b'0');
    let parsed = if unsigned_zero {
        digits[1..].parse()
    } else {
        digits.parse()
    };
    parsed.map_err(|e: std::num::ParseIntError| match e.kind() {
        IntErrorKind::PosOverflow | IntErrorKind::NegOverflow => out_of_range(digits, ty),
        // A minus sign on an unsigned type.
        IntErrorKind::InvalidDigit
            if digits.starts_with('-') && digits[1..].bytes().all(|b| b.is_ascii_digit()) =>
        {
            out_of_range(digits, ty)
        }
        _ => Error::unknown_value(digits),
    })
}

macro_rules! int_impl {
    ($($ty:ident)*) => {$(
        /// An integer literal, `n = -3`, or a string holding one, `n = "-3"`.
        /// A value out of range is an error at the literal.
        impl FromMeta for $ty {
            fn from_value(value: &Lit) -> Result<Self> {
                match value {
                    Lit::Int(lit) => parse_int(lit.base10_digits(), stringify!($ty)).map_err(|e| e.with_span(lit)),
                    Lit::Str(lit) => Self::from_string(&lit.value()).map_err(|e| e.with_span(lit)),
                    _ => Err(Error::unexpected_lit_type(value)),
                }
            }

            fn from_string(value: &str) -> Result<Self> {
                parse_int(value.trim(), stringify!($ty))
            }
        }
    )*};
}

int_impl!(i8 i16 i32 i64 i128 isize u8 u16 u32 u64 u128 usize);

macro_rules! float_impl {
    ($($ty:ident)*) => {$(
        /// A float or integer literal, `x = -2.5`, or a string holding one.
        /// A finite number too large for the type is an error at the literal.
        impl FromMeta for $ty {
            fn from_value(value: &Lit) -> Result<Self> {
                let digits = match value {
                    Lit::Float(lit) => lit.base10_digits(),
                    Lit::Int(lit) => lit.base10_digits(),
                    Lit::Str(lit) => return Self::from_string(&lit.value()).map_err(|e| e.with_span(lit)),
                    _ => return Err(Error::unexpected_lit_type(value)),
                };
                Self::from_string(digits).map_err(|e| e.with_span(value))
            }

            fn from_string(value: &str) -> Result<Self> {
                let text = value.trim();
                let number: $ty = text.parse().map_err(|_| Error::unknown_value(value))?;
                let written_infinite = text.trim_start_matches(['+', '-']).to_ascii_lowercase().starts_with("inf");
                if number.is_infinite() && !written_infinite {
                    return Err(out_of_range(text, stringify!($ty)));
                }
                Ok(number)
            }
        }
    )*};
}

float_impl!(f32 f64);

macro_rules! non_zero_impl {
    ($($ty:ident($inner:ident))*) => {$(
        /// As the underlying integer; zero is an error at the literal.
        impl FromMeta for $ty {
            fn from_value(value: &Lit) -> Result<Self> {
                let number = $inner::from_value(value)?;
                $ty::new(number).ok_or_else(|| out_of_range("0", stringify!($ty)).with_span(value))
            }

            fn from_string(value: &str) -> Result<Self> {
                let number = $inner::from_string(value)?;
                $ty::new(number).ok_or_else(|| out_of_range("0", stringify!($ty)))
            }
        }
    )*};
}

non_zero_impl!(
    NonZeroI8(i8) NonZeroI16(i16) NonZeroI32(i32) NonZeroI64(i64) NonZeroI128(i128) NonZeroIsize(isize)
    NonZeroU8(u8) NonZeroU16(u16) NonZeroU32(u32) NonZeroU64(u64) NonZeroU128(u128) NonZeroUsize(usize)
);
