//! One walk over type syntax for both analyses: a visitor finds the
//! identifiers that can name a type parameter (the first segment of a path)
//! and the lifetimes, and the analysis keeps those of its set.
//!
//! The nodes whose shape differs between syn's majors (function pointer
//! types and their arguments) are read back from their tokens with a small
//! parser of their own, so the walk names no field that one of them lacks.

use std::collections::HashSet;
use std::hash::Hash;

use proc_macro2::{Ident, TokenTree};
use quote::ToTokens;
use syn::parse::{Parse, ParseStream};
use syn::punctuated::Punctuated;
use syn::{
    AngleBracketedGenericArguments, AssocType, Attribute, BoundLifetimes, ConstParam, Constraint,
    Field, Fields, FieldsNamed, FieldsUnnamed, GenericArgument, GenericParam, Generics, Lifetime,
    LifetimeParam, LitStr, ParenthesizedGenericArguments, Path, PathArguments, PathSegment,
    PredicateLifetime, PredicateType, QSelf, ReturnType, Token, TraitBound, Type, TypeArray,
    TypeGroup, TypeImplTrait, TypeParam, TypeParamBound, TypeParen, TypePath, TypePtr,
    TypeReference, TypeSlice, TypeTraitObject, TypeTuple, Variant, WhereClause, WherePredicate,
};

use super::options::Options;
use super::sets::BuildFnv;

/// What the walk reports.
pub(crate) trait Walk {
    fn options(&self) -> &Options;
    /// An identifier that can name a type parameter.
    fn ident(&mut self, ident: &Ident);
    fn lifetime(&mut self, lifetime: &Lifetime);
}

/// The members of `set` the walk met, borrowed from it. One growing set for
/// the whole walk, rather than a set per level.
pub(crate) struct Found<'s, K> {
    options: Options,
    set: &'s HashSet<K, BuildFnv>,
    pub(crate) out: HashSet<&'s K, BuildFnv>,
}

impl<'s, K: Hash + Eq> Found<'s, K> {
    pub(crate) fn new(options: &Options, set: &'s HashSet<K, BuildFnv>) -> Self {
        Found {
            options: *options,
            set,
            out: HashSet::default(),
        }
    }

    fn keep(&mut self, key: &K) {
        if let Some(member) = self.set.get(key) {
            self.out.insert(member);
        }
    }
}

impl Walk for Found<'_, Ident> {
    fn options(&self) -> &Options {
        &self.options
    }
    fn ident(&mut self, ident: &Ident) {
        self.keep(ident);
    }
    fn lifetime(&mut self, _: &Lifetime) {}
}

impl Walk for Found<'_, Lifetime> {
    fn options(&self) -> &Options {
        &self.options
    }
    fn ident(&mut self, _: &Ident) {}
    fn lifetime(&mut self, lifetime: &Lifetime) {
        self.keep(lifetime);
    }
}

/// A syntax node the walk reads.
pub(crate) trait Visit {
    fn visit<W: Walk>(&self, walk: &mut W);
}

impl<T: Visit + ?Sized> Visit for Box<T> {
    fn visit<W: Walk>(&self, walk: &mut W) {
        (**self).visit(walk);
    }
}

impl<T: Visit> Visit for Option<T> {
    fn visit<W: Walk>(&self, walk: &mut W) {
        if let Some(node) = self {
            node.visit(walk);
        }
    }
}

impl<T: Visit> Visit for Vec<T> {
    fn visit<W: Walk>(&self, walk: &mut W) {
        for node in self {
            node.visit(walk);
        }
    }
}

impl<T: Visit, P> Visit for Punctuated<T, P> {
    fn visit<W: Walk>(&self, walk: &mut W) {
        for node in self {
            node.visit(walk);
        }
    }
}

/// Nodes that use what some of their parts use, `Node: part, part;`.
macro_rules! parts {
    ($($(#[$doc:meta])* $node:ty: $($part:tt),+;)*) => {$(
        $(#[$doc])*
        impl Visit for $node {
            fn visit<W: Walk>(&self, walk: &mut W) {
                $(self.$part.visit(walk);)+
            }
        }
    )*};
}

parts! {
    /// `[E; N]`: the length is an expression and never counts.
    TypeArray: elem;
    TypeGroup: elem;
    TypeImplTrait: bounds;
    TypeParen: elem;
    TypePtr: elem;
    TypeReference: lifetime, elem;
    TypeSlice: elem;
    TypeTraitObject: bounds;
    TypeTuple: elems;
    /// A segment alone: its arguments (its identifier is not a path's first).
    PathSegment: arguments;
    AngleBracketedGenericArguments: args;
    /// `Item = T`: the bound type.
    AssocType: ty;
    /// `Item: A + B`: the bounds.
    Constraint: bounds;
    QSelf: ty;
    /// The trait's path; the lifetimes a `for<'a>` declares are not uses.
    TraitBound: path;
    Field: ty;
    FieldsNamed: named;
    FieldsUnnamed: unnamed;
    Variant: fields;
    /// `T: A + B`: the bounds; the name declares, and the default, which an impl
    /// never states, is not examined.
    TypeParam: bounds;
    /// `'a: 'b + 'c`: the bounds.
    LifetimeParam: bounds;
    /// `const N: T`: the type.
    ConstParam: ty;
    /// `T: A + B`: the bounded type and the bounds.
    PredicateType: bounded_ty, bounds;
    /// `'a: 'b`: the lifetime and its bounds.
    PredicateLifetime: lifetime, bounds;
    WhereClause: predicates;
    /// The parameters' bounds and types, and the where clause.
    Generics: params, where_clause;
    FnPointer: inputs, output;
    FnArgument: 0;
}

impl Visit for Ident {
    fn visit<W: Walk>(&self, walk: &mut W) {
        walk.ident(self);
    }
}

impl Visit for Lifetime {
    fn visit<W: Walk>(&self, walk: &mut W) {
        walk.lifetime(self);
    }
}

impl Visit for Type {
    fn visit<W: Walk>(&self, walk: &mut W) {
        match self {
            Type::Array(ty) => ty.visit(walk),
            Type::Group(ty) => ty.visit(walk),
            Type::ImplTrait(ty) => ty.visit(walk),
            Type::Paren(ty) => ty.visit(walk),
            Type::Path(ty) => ty.visit(walk),
            Type::Ptr(ty) => ty.visit(walk),
            Type::Reference(ty) => ty.visit(walk),
            Type::Slice(ty) => ty.visit(walk),
            Type::TraitObject(ty) => ty.visit(walk),
            Type::Tuple(ty) => ty.visit(walk),
            // `_`, `m!(..)`, `!` and unparsed tokens use nothing.
            Type::Infer(_) | Type::Macro(_) | Type::Never(_) | Type::Verbatim(_) => {}
            // The function pointer, whose node each major of syn names
            // differently; any other kind uses nothing.
            other => {
                if let Ok(fn_ptr) = syn::parse2::<FnPointer>(other.to_token_stream()) {
                    fn_ptr.visit(walk);
                }
            }
        }
    }
}

/// The path; the qualified self only when declaring.
impl Visit for TypePath {
    fn visit<W: Walk>(&self, walk: &mut W) {
        self.path.visit(walk);
        if walk.options().include_type_path_qself() {
            self.qself.visit(walk);
        }
    }
}

/// None written (`-> ()` implied) uses nothing.
impl Visit for ReturnType {
    fn visit<W: Walk>(&self, walk: &mut W) {
        if let ReturnType::Type(_, ty) = self {
            ty.visit(walk);
        }
    }
}

/// Only the first segment can name a type parameter, and `::T` names none;
/// every segment's arguments count.
impl Visit for Path {
    fn visit<W: Walk>(&self, walk: &mut W) {
        if self.leading_colon.is_none() {
            if let Some(first) = self.segments.first() {
                first.ident.visit(walk);
            }
        }
        for segment in &self.segments {
            segment.arguments.visit(walk);
        }
    }
}

impl Visit for PathArguments {
    fn visit<W: Walk>(&self, walk: &mut W) {
        match self {
            PathArguments::None => {}
            PathArguments::AngleBracketed(args) => args.visit(walk),
            PathArguments::Parenthesized(args) => args.visit(walk),
        }
    }
}

/// `Fn(A, B) -> R`.
impl Visit for ParenthesizedGenericArguments {
    fn visit<W: Walk>(&self, walk: &mut W) {
        for input in &self.inputs {
            // A type, or in syn 3 a type with an optional name.
            if let Ok(arg) = syn::parse2::<FnArgument>(input.to_token_stream()) {
                arg.visit(walk);
            }
        }
        self.output.visit(walk);
    }
}

impl Visit for GenericArgument {
    fn visit<W: Walk>(&self, walk: &mut W) {
        match self {
            GenericArgument::Lifetime(lifetime) => lifetime.visit(walk),
            GenericArgument::Type(ty) => ty.visit(walk),
            GenericArgument::AssocType(assoc) => assoc.visit(walk),
            GenericArgument::Constraint(constraint) => constraint.visit(walk),
            // Const expressions and bindings never count.
            _ => {}
        }
    }
}

/// A trait bound or a lifetime. Any other bound (`use<..>`, unparsed
/// tokens) cannot be read, and the analysis stops with a panic that names
/// it, as a derive's expansion does.
impl Visit for TypeParamBound {
    fn visit<W: Walk>(&self, walk: &mut W) {
        match self {
            TypeParamBound::Trait(bound) => bound.visit(walk),
            TypeParamBound::Lifetime(lifetime) => lifetime.visit(walk),
            other => panic!("Unknown TypeParamBound: {}", other.to_token_stream()),
        }
    }
}

impl Visit for Fields {
    fn visit<W: Walk>(&self, walk: &mut W) {
        for field in self {
            field.visit(walk);
        }
    }
}

impl Visit for GenericParam {
    fn visit<W: Walk>(&self, walk: &mut W) {
        match self {
            GenericParam::Type(param) => param.visit(walk),
            GenericParam::Lifetime(param) => param.visit(walk),
            GenericParam::Const(param) => param.visit(walk),
        }
    }
}

impl Visit for WherePredicate {
    fn visit<W: Walk>(&self, walk: &mut W) {
        match self {
            WherePredicate::Type(predicate) => predicate.visit(walk),
            WherePredicate::Lifetime(predicate) => predicate.visit(walk),
            _ => {}
        }
    }
}

/// A function pointer type, `for<'a> unsafe extern "C" fn(A, b: B, ...) ->
/// R`, read from its tokens: its argument types and its return type.
struct FnPointer {
    inputs: Vec<FnArgument>,
    output: ReturnType,
}

impl Parse for FnPointer {
    fn parse(input: ParseStream) -> syn::Result<Self> {
        input.call(Attribute::parse_outer)?;
        if input.peek(Token![for]) {
            input.parse::<BoundLifetimes>()?;
        }
        input.parse::<Option<Token![unsafe]>>()?;
        if input.parse::<Option<Token![extern]>>()?.is_some() {
            input.parse::<Option<LitStr>>()?;
        }
        input.parse::<Token![fn]>()?;
        let content;
        syn::parenthesized!(content in input);
        let mut inputs = Vec::new();
        while !content.is_empty() {
            content.call(Attribute::parse_outer)?;
            named(&content)?;
            if content.parse::<Option<Token![...]>>()?.is_none() {
                inputs.push(FnArgument(content.parse()?));
            }
            if content.is_empty() {
                break;
            }
            content.parse::<Token![,]>()?;
        }
        let output = input.parse()?;
        Ok(FnPointer { inputs, output })
    }
}

/// The type of an argument written `T`, `name: T` or `_: T`.
struct FnArgument(Type);

impl Parse for FnArgument {
    fn parse(input: ParseStream) -> syn::Result<Self> {
        input.call(Attribute::parse_outer)?;
        named(input)?;
        Ok(FnArgument(input.parse()?))
    }
}

/// Skips the `name:` or `_:` before an argument's type (not the `a::` of a
/// path).
fn named(input: ParseStream) -> syn::Result<()> {
    let name = input.peek(syn::Ident) || input.peek(Token![_]);
    if name && input.peek2(Token![:]) && !input.peek2(Token![::]) {
        input.parse::<TokenTree>()?;
        input.parse::<Token![:]>()?;
    }
    Ok(())
}
