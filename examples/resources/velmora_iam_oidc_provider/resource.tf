resource "velmora_iam_oidc_provider" "example" {
  name              = "corp-sso"
  display_name      = "Corporate SSO"
  issuer_url        = "https://login.example.com"
  client_id         = "velmora"
  client_secret_ref = "kv/data/oidc#client_secret"
}
