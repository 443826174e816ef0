variable "cloudflare_token" {
  description = "Cloudflare API token allowed to edit the zones' DNS records."
  type        = string
  sensitive   = true
}

resource "velmora_acm_dns_credential" "example" {
  dns_provider = "cloudflare"
  token        = var.cloudflare_token
  zones        = ["example.org"]
}
