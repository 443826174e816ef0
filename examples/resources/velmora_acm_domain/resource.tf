resource "velmora_acm_domain" "example" {
  domain = "docs.example.com"
  solver = "vmdns"
}
