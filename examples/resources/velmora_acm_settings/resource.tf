resource "velmora_acm_settings" "example" {
  enabled       = true
  directory_url = "https://acme-staging-v02.api.letsencrypt.org/directory"
  staging       = true
}
